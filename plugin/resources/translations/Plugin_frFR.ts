<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Exporter vers Sendricor...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Exporter vers Sendricor</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>Aucune dernière erreur ; ce message ne devrait pas apparaître.</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>Impossible d'ouvrir l'archive zip : </translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>Erreur du fichier zip dans unzGetGlobalInfo</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>Erreur du fichier zip dans unzGoToFirstFile</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>Erreur du fichier zip dans unzGoToNextFile</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>Le répertoire central de %1 se termine avant son entrée %2 sur %3</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>Impossible de lire le fichier %1 depuis %2. %2 est probablement endommagé.</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>Impossible d'extraire %1 : son nom mène hors de %2.</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>Impossible d'écrire dans %1.</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>Impossible de lire depuis %1</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>Impossible d'écrire dans %1.</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>Impossible de fermer le fichier en cours %1.</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>L'entrée %1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>Erreur du fichier zip dans unzOpenCurrentFilePassword</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>Erreur du fichier zip dans unzReadCurrentFile</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>Erreur lors de l'écriture du fichier extrait</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>Erreur du fichier zip dans unzCloseCurrentFile</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>Sélectionnez les repères à inclure dans le PDF final.</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>Tous les repères d&apos;impression</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>Gammes de couleurs</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>Informations sur la page</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Traits de coupe</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Repères de fond perdu</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Repères de montage</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>Saisissez l&apos;épaisseur des traits de coupe et des repères de fond perdu.</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>Épaisseur :</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>Les repères sont décalés de la page de cette valeur.</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>Décalage :</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>Fond perdu :</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>Cochez cette option et saisissez la valeur du fond perdu.</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>Utiliser les paramètres de fond perdu du document</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>Cochez cette option pour utiliser les valeurs de fond perdu définies dans le document d&apos;origine</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation type="unfinished">Inclure la zone de ligne-bloc (pour le fond perdu)</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation type="unfinished">Cochez cette option pour inclure une zone de ligne-bloc dans le fond perdu.</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>Imprimer les planches</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>Cochez cette option pour imprimer les planches d&apos;un document InDesign.</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>Étendue :</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>ex. 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>Inclure l&apos;assemblage</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>Cochez cette option pour livrer un assemblage InDesign.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>Paramètres PDF :</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Pages :</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Maintenez la touche « Alt » enfoncée pour retirer un Sendricor de la liste.</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>Aucun paramètre PDF trouvé</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>Les paramètres PDF manquent pour %1. Lancez le Sendricor manuellement et réessayez.</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Erreur d&apos;exportation en PDF Vouchwell</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Erreur d&apos;exportation en PDF Vouchwell</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>Impossible de retirer le paramètre PDF sélectionné.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
