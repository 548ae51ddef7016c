<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Export to Sendricor...</source>
        <translation>导出到 Sendricor...</translation>
    </message>
    <message>
        <source>Export to Sendricor</source>
        <translation>导出到 Sendricor</translation>
    </message>
</context>
<context>
    <name>Vorlund::ZipArchive</name>
    <message>
        <source>No last error, the user should not get this message.</source>
        <translation>没有上一个错误；用户不应看到此消息。</translation>
    </message>
    <message>
        <source>Can't open zip archive: </source>
        <translation>无法打开 zip 压缩文件：</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGetGlobalInfo</source>
        <translation>zip 文件在 unzGetGlobalInfo 中出错</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToFirstFile</source>
        <translation>zip 文件在 unzGoToFirstFile 中出错</translation>
    </message>
    <message>
        <source>Error with zipfile in unzGoToNextFile</source>
        <translation>zip 文件在 unzGoToNextFile 中出错</translation>
    </message>
    <message>
        <source>The central directory of %1 ends before its entry %2 of %3</source>
        <translation>%1 的中央目录在第 %2 个条目（共 %3 个）之前结束</translation>
    </message>
    <message>
        <source>Can't read file %1 from %2. %2 is probably corrupt.</source>
        <translation>无法从 %2 读取文件 %1。%2 可能已损坏。</translation>
    </message>
    <message>
        <source>Can't extract %1: its name leads outside %2.</source>
        <translation>无法解压 %1：其名称指向 %2 之外。</translation>
    </message>
    <message>
        <source>Can't create folder %1.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>Can't write in %1.</source>
        <translation>无法在 %1 中写入。</translation>
    </message>
    <message>
        <source>Can't read from %1</source>
        <translation>无法从 %1 读取</translation>
    </message>
    <message>
        <source>Can't write to %1.</source>
        <translation>无法写入 %1。</translation>
    </message>
    <message>
        <source>Can't close current file %1.</source>
        <translation>无法关闭当前文件 %1。</translation>
    </message>
    <message>
        <source>The entry %1 is larger than %2 bytes</source>
        <translation>条目 %1 大于 %2 字节</translation>
    </message>
    <message>
        <source>Error with zipfile in unzOpenCurrentFilePassword</source>
        <translation>zip 文件在 unzOpenCurrentFilePassword 中出错</translation>
    </message>
    <message>
        <source>Error with zipfile in unzReadCurrentFile</source>
        <translation>zip 文件在 unzReadCurrentFile 中出错</translation>
    </message>
    <message>
        <source>Error in writing extracted file</source>
        <translation>写入解压文件时出错</translation>
    </message>
    <message>
        <source>Error with zipfile in unzCloseCurrentFile</source>
        <translation>zip 文件在 unzCloseCurrentFile 中出错</translation>
    </message>
</context>
<context>
    <name>GDKVPDFSettingsAdjWdt</name>
    <message>
        <source>Select marks to be included in the final PDF.</source>
        <translation>选择要包含在最终 PDF 中的标记。</translation>
    </message>
    <message>
        <source>All Printer&apos;s Marks</source>
        <translation>所有印刷标记</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>颜色条</translation>
    </message>
    <message>
        <source>Page Information</source>
        <translation>页面信息</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁切标记</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>出血标记</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>套准标记</translation>
    </message>
    <message>
        <source>Enter the line weight amount for crop and bleed mark lines.</source>
        <translation>输入裁切标记和出血标记的线条粗细。</translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation>粗细:</translation>
    </message>
    <message>
        <source>Marks are offset from the page by this value.</source>
        <translation>标记与页面之间偏移此值。</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>位移:</translation>
    </message>
    <message>
        <source>Bleed:</source>
        <translation>出血:</translation>
    </message>
    <message>
        <source>Check this option and enter the bleed amount.</source>
        <translation>选中此选项并输入出血量。</translation>
    </message>
    <message>
        <source>Use Document Bleed Settings</source>
        <translation>使用文档出血设置</translation>
    </message>
    <message>
        <source>Check this option to use the bleed amounts defined within the original document</source>
        <translation>选中此选项以使用原始文档中定义的出血量</translation>
    </message>
    <message>
        <source>Include Slug Area (For Bleed)</source>
        <translation>包含辅助信息区（用于出血）</translation>
    </message>
    <message>
        <source>Check this option to include a slug area in the bleed.</source>
        <translation>选中此选项以在出血中包含辅助信息区。</translation>
    </message>
    <message>
        <source>Print Spreads</source>
        <translation>打印跨页</translation>
    </message>
    <message>
        <source>Check this to print spreads from an InDesign document.</source>
        <translation>选中此选项以打印 InDesign 文档中的跨页。</translation>
    </message>
</context>
<context>
    <name>GCSPUSaveAsVouchwellPDFDialog</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>范围:</translation>
    </message>
    <message>
        <source>e.g. 1-5,8,11-13</source>
        <translation>例如 1-5,8,11-13</translation>
    </message>
    <message>
        <source>Include File Package</source>
        <translation>包含文件包</translation>
    </message>
    <message>
        <source>Check this option to deliver an InDesign file Package.</source>
        <translation>选中此选项以交付 InDesign 文件包。</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>PDF Settings:</source>
        <translation>PDF 设置:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>页面:</translation>
    </message>
    <message>
        <source>Hold down the &quot;Alt&quot; key to remove a Sendricor from the list.</source>
        <translation>按住“Alt”键可从列表中删除 Sendricor。</translation>
    </message>
    <message>
        <source>No PDF Settings found</source>
        <translation>未找到 PDF 设置</translation>
    </message>
    <message>
        <source>PDF settings are missing for %1. Launch the Sendricor manually and try again.</source>
        <translation>缺少 %1 的 PDF 设置。请手动启动 Sendricor 并重试。</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF Error</source>
        <translation>导出为 Vouchwell PDF 时出错</translation>
    </message>
    <message>
        <source>Export as Vouchwell PDF error</source>
        <translation>导出为 Vouchwell PDF 时出错</translation>
    </message>
    <message>
        <source>Unable to remove selected PDF setting.</source>
        <translation>无法删除所选 PDF 设置。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
