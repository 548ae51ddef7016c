<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Eksportuj do Sendricora...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Eksportuj do Sendricora</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>Brak ostatniego błędu; ten komunikat nie powinien się pojawić.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>Nie można otworzyć archiwum zip: </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Błąd pliku zip w unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Błąd pliku zip w unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Błąd pliku zip w unzGoToNextFile</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>Katalog centralny %1 kończy się przed wpisem %2 z %3</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>Nie można odczytać pliku %1 z %2. %2 jest prawdopodobnie uszkodzony.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>Nie można wypakować %1: jego nazwa prowadzi poza %2.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>Nie można utworzyć folderu %1.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>Nie można zapisywać w %1.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>Nie można odczytać z %1</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>Nie można zapisać do %1.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>Nie można zamknąć bieżącego pliku %1.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>Wpis %1 jest większy niż %2 bajtów</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Błąd pliku zip w unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Błąd pliku zip w unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Błąd zapisu wypakowanego pliku</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Błąd pliku zip w unzCloseCurrentFile</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Wybierz znaczniki, które mają się znaleźć w końcowym pliku PDF.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Wszystkie znaczniki drukarskie</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Paski kolorów</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Informacje o stronie</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Znaczniki przycięcia</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Znaczniki spadu</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Znaczniki pasowania</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Podaj grubość linii znaczników przycięcia i spadu.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Grubość:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>Znaczniki są odsunięte od strony o tę wartość.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Odsunięcie:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Spad:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Zaznacz tę opcję i podaj wielkość spadu.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Użyj ustawień spadu z dokumentu</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Zaznacz tę opcję, aby użyć wielkości spadu określonych w oryginalnym dokumencie</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation type="unfinished">Uwzględnij obszar informacji (dla spadu)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation type="unfinished">Zaznacz tę opcję, aby uwzględnić obszar informacji w spadzie.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Drukuj rozkładówki</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Zaznacz tę opcję, aby drukować rozkładówki z dokumentu InDesign.</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Zakres:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>np. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Dołącz pakiet plików</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Zaznacz tę opcję, aby dostarczyć pakiet plików InDesign.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>Ustawienia PDF:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Strony:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Przytrzymaj klawisz „Alt”, aby usunąć Sendricor z listy.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>Nie znaleziono ustawień PDF</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Brak ustawień PDF dla: %1. Uruchom Sendricor ręcznie i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Błąd eksportu do PDF Vouchwell</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Błąd eksportu do PDF Vouchwell</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>Nie można usunąć wybranego ustawienia PDF.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
