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
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>%1 の中央ディレクトリは %3 個中 %2 番目のエントリより前で終わっています</translation>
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
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>最終的な PDF に含めるマークを選択します。</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>すべてのプリンターマーク</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>カラーバー</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>ページ情報</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>トリムマーク</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>裁ち落としマーク</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>レジストレーションマーク</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>トリムマークと裁ち落としマークの線幅を入力します。</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>線幅:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>マークはページからこの値だけ離して配置されます。</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>オフセット:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>裁ち落とし:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>このオプションをオンにして、裁ち落としの幅を入力します。</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>ドキュメントの裁ち落とし設定を使用</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>元のドキュメントで定義された裁ち落とし幅を使用するには、このオプションをオンにします</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation type="unfinished">スラグ領域を含める（裁ち落とし用）</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation type="unfinished">裁ち落としにスラグ領域を含めるには、このオプションをオンにします。</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>見開きをプリント</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>InDesign ドキュメントの見開きをプリントするには、このオプションをオンにします。</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>範囲:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>例: 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>ファイルパッケージを含める</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>InDesign ファイルパッケージを配信するには、このオプションをオンにします。</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>PDF 設定:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>ページ:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>Sendricor をリストから削除するには「Alt」キーを押したままにします。</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>PDF 設定が見つかりません</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>%1 の PDF 設定がありません。Sendricor を手動で起動して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>Vouchwell PDF 書き出しエラー</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>Vouchwell PDF 書き出しエラー</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>選択した PDF 設定を削除できません。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
