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
</TS>
