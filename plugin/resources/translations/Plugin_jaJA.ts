<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>Sendricor へ書き出し...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>Sendricor へ書き出し</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>直前のエラーはありません。このメッセージは表示されないはずです。</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>zip アーカイブを開けません：</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>unzGetGlobalInfo で zip ファイルのエラーが発生しました</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>unzGoToFirstFile で zip ファイルのエラーが発生しました</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>unzGoToNextFile で zip ファイルのエラーが発生しました</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>%2 からファイル %1 を読み込めません。%2 は破損している可能性があります。</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>%1 を展開できません：名前が %2 の外を指しています。</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>フォルダー %1 を作成できません。</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>%1 から読み込めません</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>現在のファイル %1 を閉じられません。</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>エントリ %1 は %2 バイトを超えています</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>unzOpenCurrentFilePassword で zip ファイルのエラーが発生しました</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>unzReadCurrentFile で zip ファイルのエラーが発生しました</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>展開したファイルの書き込み中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>unzCloseCurrentFile で zip ファイルのエラーが発生しました</translation>
    </message>
</context>
</TS>
