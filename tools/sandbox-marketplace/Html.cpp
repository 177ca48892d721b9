#include "Html.h"

#include <QUrl>

namespace sandbox::Html {

QString escape(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString document(const QString &title, const QString &body, const QString &style,
                 const QString &head)
{
    static const QString baseStyle = QStringLiteral(
        "body{font-family:Verdana,Arial,sans-serif;font-size:13px;margin:0;color:#222}"
        ".bar{background:#ffcc00;padding:6px 12px;border-bottom:2px solid #003399}"
        ".bar a{margin-right:14px;color:#003399}.site{font-size:22px;font-weight:bold;"
        "color:#003399;margin-right:24px}main{padding:8px 16px}"
        "table.list{border-collapse:collapse;width:100%}table.list th{background:#ccdbff;"
        "text-align:left}table.list td,table.list th{border:1px solid #99aacc;padding:3px 6px}"
        ".options{background:#f3f3f3;border:1px solid #ddd;padding:4px 8px}"
        ".pos{color:#080}.neu{color:#666}.neg{color:#c00}.pages a{margin-right:8px}");
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
           escape(title) + QStringLiteral("</title>\n") + head + QStringLiteral("<style>") +
           baseStyle + style + QStringLiteral("</style></head>\n<body>\n") + body +
           QStringLiteral("</body></html>\n");
}

QString queryValue(const QString &text)
{
    return escape(QString::fromLatin1(QUrl::toPercentEncoding(text)));
}

} // namespace sandbox::Html
