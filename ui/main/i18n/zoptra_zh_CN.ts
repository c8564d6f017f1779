<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CoverageTexts</name>
    <message>
        <source>1 character becomes ?</source>
        <translation>1 个字符将变成 ?</translation>
    </message>
    <message>
        <source>%1 characters become ?</source>
        <translation>%1 个字符将变成 ?</translation>
    </message>
    <message>
        <source>No code page of the list holds the whole text</source>
        <translation>列表中没有能容纳全部文本的代码页</translation>
    </message>
    <message>
        <source>The whole text fits in: %1</source>
        <translation>能容纳全部文本的代码页：%1</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
    <message>
        <source>Settings Files(*.ini)|*.ini</source>
        <translation>设置文件(*.ini)|*.ini</translation>
    </message>
    <message>
        <source>All (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp</source>
        <translation>全部图片 (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|PNG 图片 (*.png)|*.png|JPEG 图片文件 (*.jpg)|*.jpg|JPEG 图片文件 (*.jpeg)|*.jpeg|位图 (*.bmp)|*.bmp</translation>
    </message>
    <message>
        <source>All (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp|Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp</source>
        <translation>全部图片 (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp|PNG 图片 (*.png)|*.png|JPEG 图片文件 (*.jpg)|*.jpg|位图 (*.bmp)|*.bmp</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpg)|*.jpg</source>
        <translation>JPEG 图片文件 (*.jpg)|*.jpg</translation>
    </message>
    <message>
        <source>Bin Files(*.bin)|*.bin|JPEG Image File (*.jpg)|*.jpg</source>
        <translation>二进制文件(*.bin)|*.bin|JPEG 图片文件 (*.jpg)|*.jpg</translation>
    </message>
</context>
<context>
    <name>PictureTab</name>
    <message>
        <source>Play Setting</source>
        <translation>播放设置</translation>
    </message>
    <message>
        <source>Standby time:</source>
        <translation>待机时间：</translation>
    </message>
    <message>
        <source>(0~120s,0: Not Play)</source>
        <translation>(0~120秒,0:不播放)</translation>
    </message>
    <message>
        <source>Play interval:</source>
        <translation>播放间隔：</translation>
    </message>
    <message>
        <source>(1~10s)</source>
        <translation>(1~10秒)</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation>已选择：</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>TestTab</name>
    <message>
        <source>Display Test</source>
        <translation>显示测试</translation>
    </message>
    <message>
        <source>Code Page:</source>
        <translation>代码页：</translation>
    </message>
    <message>
        <source>(For text encoding conversion only)</source>
        <translation>（仅为文本做编码转换）</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文本：</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Position at</source>
        <translation>指定位置显示</translation>
    </message>
    <message>
        <source>Row:</source>
        <translation>行：</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>列：</translation>
    </message>
    <message>
        <source>Clear Display</source>
        <translation>清屏</translation>
    </message>
    <message>
        <source>Display Text</source>
        <translation>显示文本</translation>
    </message>
    <message>
        <source>QrCode Align</source>
        <translation>二维码位置</translation>
    </message>
    <message>
        <source>Show QrCode</source>
        <translation>显示二维码</translation>
    </message>
    <message>
        <source>Picture No:</source>
        <translation>图片序号：</translation>
    </message>
    <message>
        <source>Show QrCode At</source>
        <translation>指定图片显示二维码</translation>
    </message>
    <message>
        <source>InterChar</source>
        <translation>国家</translation>
    </message>
    <message>
        <source>CodePage</source>
        <translation>代码页</translation>
    </message>
</context>
<context>
    <name>TfrmZoptraMain</name>
    <message>
        <source>COM Settings</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>Serial Port:</source>
        <translation>端口号：</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Model:</source>
        <translation>型号：</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source> Basic Setting</source>
        <translation> 基本设置 </translation>
    </message>
    <message>
        <source>Command Set</source>
        <translation>指令集设置</translation>
    </message>
    <message>
        <source>Command Mode:</source>
        <translation>指令集：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Baudrate Set</source>
        <translation>波特率设置</translation>
    </message>
    <message>
        <source>Welcome Message Set</source>
        <translation>欢迎语设置</translation>
    </message>
    <message>
        <source>Code Page:</source>
        <translation>代码页：</translation>
    </message>
    <message>
        <source>(For text encoding conversion only)</source>
        <translation>（仅为文本做编码转换）</translation>
    </message>
    <message>
        <source>Line 1:</source>
        <translation>第一行：</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>滚动</translation>
    </message>
    <message>
        <source>Line 2:</source>
        <translation>第二行：</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Display Setting</source>
        <translation> 显示设置 </translation>
    </message>
    <message>
        <source>Header</source>
        <translation>顶部标题</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Backgroud Color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Show Text</source>
        <translation>显示文本</translation>
    </message>
    <message>
        <source>Show Picture</source>
        <translation>显示图片</translation>
    </message>
    <message>
        <source>Footer Message</source>
        <translation>底部消息</translation>
    </message>
    <message>
        <source>Brightness adjustment</source>
        <translation>亮度调节</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>正文</translation>
    </message>
    <message>
        <source>Text Line 2</source>
        <translation>2 行文本</translation>
    </message>
    <message>
        <source>Text Line 4</source>
        <translation>4 行文本</translation>
    </message>
    <message>
        <source>CodePage Setting</source>
        <translation> 代码页设置 </translation>
    </message>
    <message>
        <source>InterChar</source>
        <translation>国家</translation>
    </message>
    <message>
        <source>CodePage</source>
        <translation>代码页</translation>
    </message>
    <message>
        <source>Picture Management </source>
        <translation> 图片管理 </translation>
    </message>
    <message>
        <source>Display Testing</source>
        <translation> 客显测试 </translation>
    </message>
    <message>
        <source>Download File</source>
        <translation>  文件下载 </translation>
    </message>
    <message>
        <source>Firmware Updates</source>
        <translation>  固件升级 </translation>
    </message>
    <message>
        <source>Device Model:</source>
        <translation>设备型号：</translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation>当前版本：</translation>
    </message>
    <message>
        <source>Latest Version:</source>
        <translation>最新版本：</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Default Settings</source>
        <translation>默认设置</translation>
    </message>
    <message>
        <source>Load Settings</source>
        <translation>载入设置</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>保存设置</translation>
    </message>
    <message>
        <source>Get Setting</source>
        <translation>读取设置</translation>
    </message>
    <message>
        <source>All Download</source>
        <translation>全部下载</translation>
    </message>
    <message>
        <source>Restore Display</source>
        <translation>恢复出厂</translation>
    </message>
    <message>
        <source>Restart Display</source>
        <translation>重启客显</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>driver</source>
        <translation>驱动程序</translation>
    </message>
    <message>
        <source>vendor id</source>
        <translation>厂商 ID</translation>
    </message>
    <message>
        <source>product id</source>
        <translation>产品 ID</translation>
    </message>
    <message>
        <source>manufacturer</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>product</source>
        <translation>产品</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>by-id</source>
        <translation>by-id 链接</translation>
    </message>
    <message>
        <source>model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>pty</source>
        <translation>伪终端</translation>
    </message>
    <message>
        <source>USB serial adapter</source>
        <translation>USB 串口适配器</translation>
    </message>
    <message>
        <source>virtual display %1</source>
        <translation>虚拟客显 %1</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>内置串口</translation>
    </message>
    <message>
        <source>Line 1: %1</source>
        <translation>第一行：%1</translation>
    </message>
    <message>
        <source>Line 2: %1</source>
        <translation>第二行：%1</translation>
    </message>
    <message>
        <source>No code page of the list holds both lines</source>
        <translation>列表中没有能容纳两行文本的代码页</translation>
    </message>
    <message>
        <source>Both lines fit in: %1</source>
        <translation>能容纳两行文本的代码页：%1</translation>
    </message>
    <message>
        <source>Stopping ...</source>
        <translation>正在停止……</translation>
    </message>
    <message>
        <source>1 character of %1 will show as ? in %2.</source>
        <translation>%1中有 1 个字符在 %2 中将显示为 ?。</translation>
    </message>
    <message>
        <source>%1 characters of %2 will show as ? in %3.</source>
        <translation>%2中有 %1 个字符在 %3 中将显示为 ?。</translation>
    </message>
    <message>
        <source>Line 1</source>
        <translation>第一行</translation>
    </message>
    <message>
        <source>Line 2</source>
        <translation>第二行</translation>
    </message>
    <message>
        <source>main text line %1</source>
        <translation>正文第 %1 行</translation>
    </message>
    <message>
        <source>Send anyway?</source>
        <translation>仍要发送吗？</translation>
    </message>
    <message>
        <source>kept %1</source>
        <translation>保留 %1</translation>
    </message>
    <message>
        <source>%1: the window keeps its own value of each member out of range:</source>
        <translation>%1：超出范围的成员保留窗口原来的值：</translation>
    </message>
    <message>
        <source>not JSON at line %1</source>
        <translation>第 %1 行不是 JSON</translation>
    </message>
    <message>
        <source>not JSON (nested too deeply)</source>
        <translation>不是 JSON（嵌套过深）</translation>
    </message>
    <message>
        <source>%1: the picture is %2, this display has no such slot; the slot is cleared</source>
        <translation>%1：图片为 %2，此客显没有这个位置；已清除该位置</translation>
    </message>
    <message>
        <source>%1: the picture is %2, this display takes %3; the slot is cleared</source>
        <translation>%1：图片为 %2，此客显需要 %3；已清除该位置</translation>
    </message>
</context>
<context>
    <name>zoptra::TfrmImageConvert</name>
    <message>
        <source>Image Convert</source>
        <translation>图片转换</translation>
    </message>
    <message>
        <source>Image Preview</source>
        <translation>图片预览</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>打开(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
</context>
</TS>
