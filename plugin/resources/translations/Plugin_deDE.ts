<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>An Sendricor exportieren...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>An Sendricor exportieren</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>Kein letzter Fehler; diese Meldung sollte nicht erscheinen.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>Zip-Archiv kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Fehler in der Zip-Datei bei unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Fehler in der Zip-Datei bei unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Fehler in der Zip-Datei bei unzGoToNextFile</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>Das zentrale Verzeichnis von %1 endet vor seinem Eintrag %2 von %3</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>Die Datei %1 kann nicht aus %2 gelesen werden. %2 ist vermutlich beschädigt.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>%1 kann nicht entpackt werden: Der Name führt aus %2 hinaus.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>Der Ordner %1 kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>In %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>Aus %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>In %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>Die aktuelle Datei %1 kann nicht geschlossen werden.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>Der Eintrag %1 ist größer als %2 Byte</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Fehler in der Zip-Datei bei unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Fehler in der Zip-Datei bei unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Fehler beim Schreiben der entpackten Datei</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Fehler in der Zip-Datei bei unzCloseCurrentFile</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Marken auswählen, die in die endgültige PDF-Datei aufgenommen werden.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Alle Druckermarken</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Farbkontrollstreifen</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Seiteninformationen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Schnittmarken</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Anschnittsmarken</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Passermarken</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Linienstärke der Schnitt- und Anschnittsmarken eingeben.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Stärke:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>Die Marken werden um diesen Wert von der Seite versetzt.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Versatz:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Anschnitt:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Aktivieren Sie diese Option und geben Sie den Anschnitt ein.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Anschnitteinstellungen des Dokuments verwenden</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Aktivieren Sie diese Option, um die im Originaldokument festgelegten Anschnittwerte zu verwenden</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation>Infobereich einschließen (für Anschnitt)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation>Aktivieren Sie diese Option, um einen Infobereich in den Anschnitt aufzunehmen.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Druckbögen drucken</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Aktivieren Sie diese Option, um Druckbögen aus einem InDesign-Dokument zu drucken.</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Bereich:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>z. B. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Dateipaket einschließen</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Aktivieren Sie diese Option, um ein InDesign-Dateipaket zu liefern.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>PDF-Einstellungen:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Seiten:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Halten Sie die Taste „Alt“ gedrückt, um einen Sendricor aus der Liste zu entfernen.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>Keine PDF-Einstellungen gefunden</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Für %1 fehlen PDF-Einstellungen. Starten Sie den Sendricor manuell und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Fehler beim Export als Vouchwell-PDF</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Fehler beim Export als Vouchwell-PDF</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>Die ausgewählte PDF-Einstellung kann nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
