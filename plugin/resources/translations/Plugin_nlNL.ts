<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Exporteren naar Sendricor...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Exporteren naar Sendricor</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>Geen laatste fout; deze melding hoort niet te verschijnen.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>Kan het zip-archief niet openen: </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Fout in zip-bestand bij unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Fout in zip-bestand bij unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Fout in zip-bestand bij unzGoToNextFile</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>De centrale map van %1 eindigt vóór item %2 van %3</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>Kan het bestand %1 niet lezen uit %2. %2 is waarschijnlijk beschadigd.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>Kan %1 niet uitpakken: de naam leidt buiten %2.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>Kan de map %1 niet maken.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>Kan niet schrijven in %1.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>Kan niet lezen uit %1</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>Kan niet schrijven naar %1.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>Kan het huidige bestand %1 niet sluiten.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>Het item %1 is groter dan %2 bytes</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Fout in zip-bestand bij unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Fout in zip-bestand bij unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Fout bij het schrijven van het uitgepakte bestand</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Fout in zip-bestand bij unzCloseCurrentFile</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Selecteer de markeringen die in de uiteindelijke PDF worden opgenomen.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Alle printermarkeringen</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Kleurenbalken</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Pagina-informatie</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Snijtekens</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Afloopmarkeringen</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registratietekens</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Voer de lijndikte in voor snij- en afloopmarkeringen.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Dikte:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>De markeringen worden met deze waarde van de pagina verschoven.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Verschuiving:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Afloop:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Schakel deze optie in en voer de afloop in.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Afloopinstellingen van document gebruiken</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Schakel deze optie in om de afloopwaarden uit het oorspronkelijke document te gebruiken</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation type="unfinished">Ruimte voor opmerkingen opnemen (voor afloop)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation type="unfinished">Schakel deze optie in om ruimte voor opmerkingen in de afloop op te nemen.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Spreads afdrukken</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Schakel deze optie in om spreads uit een InDesign-document af te drukken.</translation>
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
        <translation>Bereik:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>bijv. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Bestandspakket opnemen</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Schakel deze optie in om een InDesign-bestandspakket te leveren.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>PDF-instellingen:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Pagina&apos;s:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Houd de Alt-toets ingedrukt om een Sendricor uit de lijst te verwijderen.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>Geen PDF-instellingen gevonden</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Er ontbreken PDF-instellingen voor %1. Start de Sendricor handmatig en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Fout bij exporteren als Vouchwell-PDF</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Fout bij exporteren als Vouchwell-PDF</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>Kan de geselecteerde PDF-instelling niet verwijderen.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
