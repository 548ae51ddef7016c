<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Exportar a Sendricor...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Exportar a Sendricor</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>No hay ningún último error; este mensaje no debería aparecer.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>No se puede abrir el archivo zip: </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Error del archivo zip en unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Error del archivo zip en unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Error del archivo zip en unzGoToNextFile</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>No se puede leer el archivo %1 de %2. Es probable que %2 esté dañado.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>No se puede extraer %1: su nombre sale de %2.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>No se puede crear la carpeta %1.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>No se puede escribir en %1.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>No se puede leer de %1</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>No se puede escribir en %1.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>No se puede cerrar el archivo actual %1.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>La entrada %1 supera los %2 bytes</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Error del archivo zip en unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Error del archivo zip en unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Error al escribir el archivo extraído</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Error del archivo zip en unzCloseCurrentFile</translation>
    </message>
</context>
</TS>
