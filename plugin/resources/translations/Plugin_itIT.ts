<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Esporta in Sendricor...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Esporta in Sendricor</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>Nessun ultimo errore; questo messaggio non dovrebbe apparire.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>Impossibile aprire l'archivio zip: </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Errore del file zip in unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Errore del file zip in unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Errore del file zip in unzGoToNextFile</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>La directory centrale di %1 termina prima della sua voce %2 di %3</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>Impossibile leggere il file %1 da %2. %2 è probabilmente danneggiato.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>Impossibile estrarre %1: il suo nome porta fuori da %2.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>Impossibile creare la cartella %1.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>Impossibile scrivere in %1.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>Impossibile leggere da %1</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>Impossibile scrivere in %1.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>Impossibile chiudere il file corrente %1.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>La voce %1 supera %2 byte</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Errore del file zip in unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Errore del file zip in unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Errore durante la scrittura del file estratto</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Errore del file zip in unzCloseCurrentFile</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Selezionare i segni da includere nel PDF finale.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Tutti i segni di stampa</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Barre dei colori</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Informazioni pagina</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Segni di taglio</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Segni di pagina al vivo</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Segni di registro</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Immettere lo spessore delle linee dei segni di taglio e di pagina al vivo.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Spessore:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>I segni sono distanziati dalla pagina di questo valore.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Distanza:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Pagina al vivo:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Selezionare questa opzione e immettere il valore di pagina al vivo.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Usa impostazioni pagina al vivo del documento</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Selezionare questa opzione per usare i valori di pagina al vivo definiti nel documento originale</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation type="unfinished">Includi area indicazioni (per pagina al vivo)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation type="unfinished">Selezionare questa opzione per includere un&apos;area indicazioni nella pagina al vivo.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Stampa pagine affiancate</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Selezionare questa opzione per stampare le pagine affiancate di un documento InDesign.</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>Tutte</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Intervallo:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>ad es. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Includi pacchetto file</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Selezionare questa opzione per consegnare un pacchetto file di InDesign.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>Impostazioni PDF:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Pagine:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Tenere premuto il tasto &quot;Alt&quot; per rimuovere un Sendricor dall&apos;elenco.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>Nessuna impostazione PDF trovata</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Mancano le impostazioni PDF per %1. Avviare il Sendricor manualmente e riprovare.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Errore di esportazione come PDF Vouchwell</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Errore di esportazione come PDF Vouchwell</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>Impossibile rimuovere l&apos;impostazione PDF selezionata.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
