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
</TS>
