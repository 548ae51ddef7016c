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
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>El directorio central de %1 termina antes de su entrada %2 de %3</translation>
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
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Seleccione las marcas que se incluirán en el PDF final.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Todas las marcas de impresora</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Barras de color</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Información de página</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Marcas de recorte</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Marcas de sangrado</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Marcas de registro</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Introduzca el grosor de las líneas de las marcas de recorte y de sangrado.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Grosor:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>Las marcas se desplazan de la página según este valor.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Desplazamiento:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Sangrado:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Marque esta opción e introduzca el valor de sangrado.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Usar la configuración de sangrado del documento</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Marque esta opción para usar los valores de sangrado definidos en el documento original</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation>Incluir área de indicaciones (para sangrado)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation>Marque esta opción para incluir un área de indicaciones en el sangrado.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Imprimir pliegos</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Marque esta opción para imprimir pliegos de un documento de InDesign.</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Intervalo:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>p. ej. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Incluir paquete de archivos</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Marque esta opción para entregar un paquete de archivos de InDesign.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>Ajustes de PDF:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Páginas:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Mantenga pulsada la tecla «Alt» para quitar un Sendricor de la lista.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>No se encontraron ajustes de PDF</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Faltan los ajustes de PDF de %1. Inicie el Sendricor manualmente e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Error al exportar como PDF de Vouchwell</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Error al exportar como PDF de Vouchwell</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>No se puede quitar el ajuste de PDF seleccionado.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
