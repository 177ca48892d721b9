#include "HeavyPages.h"

#include "SiteTable.h"
#include "TodaySites.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace sandbox::HeavyPages {

namespace {

constexpr int pictureWidth = 96;
constexpr int pictureHeight = 72;
const QByteArray picturePrefix = QByteArrayLiteral("/heavy/pictures/");

bool isMarketplaceHost(const HttpRequest &request)
{
    if (request.secure)
        return classifyTodayHost(request.host).role == TodayRole::Site;
    const HostRole role = classifyHost(request.host).role;
    return role == HostRole::MarketCgi || role == HostRole::MarketHome;
}

// Every page gets pictures of its own addresses, as a member's items have pictures of their
// own: a second page never finds them in the cache.
QByteArray pageKey(const HttpRequest &request)
{
    return QCryptographicHash::hash(request.url().toUtf8(), QCryptographicHash::Md5)
        .toHex()
        .left(12);
}

QByteArray pictureStrip(const QByteArray &key)
{
    QByteArray out = "<div class=\"pictures\" id=\"pictures\">\n";
    for (int n = 1; n <= pictureCount; ++n) {
        out += "<img src=\"" + picturePrefix + QByteArray::number(n) + ".bmp?p=" + key +
               "\" width=\"" + QByteArray::number(pictureWidth) + "\" height=\"" +
               QByteArray::number(pictureHeight) + "\" alt=\"Item picture " +
               QByteArray::number(n) + "\">\n";
    }
    return out + "</div>\n";
}

QByteArray itemTitle(int row)
{
    static const char *const words[] = {"Brass",  "carriage", "clock", "vintage", "tin",
                                        "toy",    "train",    "lot",   "rare",    "boxed",
                                        "stamps", "album",    "coin",  "silver",  "camera"};
    constexpr int wordCount = int(sizeof words / sizeof *words);
    QByteArray title;
    for (int w = 0; w < 8; ++w)
        title += QByteArray(w ? " " : "") + words[(row * 3 + w * 5) % wordCount];
    return title;
}

// Like the marketplace's own pages: a list of "more items" on the page, and the data of many
// more in a block the page's scripts read, until the document holds markupBytes.
QByteArray moreItems(int bytesSoFar)
{
    constexpr int shownRows = 200;
    QByteArray out = "<h3>More items you may like</h3>\n<ul class=\"more\" id=\"more\">\n";
    for (int row = 0; row < shownRows; ++row) {
        const QByteArray item = QByteArray::number(3000000 + row * 7);
        out += "<li><a href=\"/itm/" + item + "\">" + itemTitle(row) + "</a> US $" +
               QByteArray::number(1 + row % 97) + "." + QByteArray::number(10 + row % 90) +
               "</li>\n";
    }
    out += "</ul>\n<script type=\"application/json\" id=\"page-data\">{\"items\":[";
    const QByteArray end = "]}</script>\n";
    for (int row = 0; bytesSoFar + out.size() + end.size() < markupBytes; ++row) {
        out += QByteArray(row ? "," : "") + "{\"id\":" + QByteArray::number(3000000 + row * 7) +
               ",\"title\":\"" + itemTitle(row) + "\",\"price\":\"" +
               QByteArray::number(1 + row % 97) + "." + QByteArray::number(10 + row % 90) +
               "\",\"bids\":" + QByteArray::number(row % 23) + "}";
    }
    return out + end;
}

// Runs on the page's main thread before the page can finish loading, like the marketplace's
// own scripts; the number of rounds shows it ran.
QByteArray busyScript(const ScriptLoad &load)
{
    const QByteArray start = "<script>(function(){var rounds=0,"
                             "data=JSON.parse(document.getElementById('page-data').textContent),"
                             "more=document.getElementById('more');";
    const QByteArray end = "more.setAttribute('data-items',data.items.length);"
                           "more.setAttribute('data-rounds',rounds);})();</script>\n";
    if (load.work <= 0) {
        return start + "var until=performance.now()+" + QByteArray::number(load.scriptMs) +
               ";while(performance.now()<until)++rounds;" + end;
    }
    // The sum is written out, so the engine cannot drop the loop as work without effect.
    return start + "var sum=0,n=" + QByteArray::number(load.work) +
           "*1000000;for(;rounds<n;++rounds)sum=(sum*31+rounds)%1000003;"
           "var list=document.createElement('ol');for(var r=0;r<" +
           QByteArray::number(builtRows) +
           ";++r){var row=document.createElement('li'),item=data.items[r%data.items.length];"
           "row.textContent=item.title+' '+item.price;list.appendChild(row);}"
           "more.appendChild(list);more.setAttribute('data-sum',sum);" +
           end;
}

// An uncompressed 24-bit picture, coloured by its number.
QByteArray bitmap(int n)
{
    const int rowBytes = (pictureWidth * 3 + 3) & ~3;
    const int pixelBytes = rowBytes * pictureHeight;
    QByteArray out(54 + pixelBytes, '\0');
    auto put16 = [&out](int at, quint16 v) {
        qToLittleEndian(v, out.data() + at);
    };
    auto put32 = [&out](int at, quint32 v) {
        qToLittleEndian(v, out.data() + at);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, quint32(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, pictureWidth);
    put32(22, pictureHeight);
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(pixelBytes));
    for (int y = 0; y < pictureHeight; ++y) {
        char *line = out.data() + 54 + y * rowBytes;
        for (int x = 0; x < pictureWidth; ++x) {
            line[x * 3] = char((x * 2 + n * 40) & 0xff);
            line[x * 3 + 1] = char((y * 3 + n * 20) & 0xff);
            line[x * 3 + 2] = char(((x + y) + n * 70) & 0xff);
        }
    }
    return out;
}

} // namespace

bool isWeighed(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "POST")
        return false;
    const QByteArray &path = request.path;
    if (request.secure) {
        return classifyTodayHost(request.host).role == TodayRole::Site &&
               (path == "/" || path == "/index.html" || path == "/sch/i.html" ||
                path.startsWith("/usr/") || path.startsWith("/fdbk/feedback_profile/"));
    }
    switch (classifyHost(request.host).role) {
    case HostRole::MarketCgi:
        return path == "/aw-cgi/eBayISAPI.dll";
    case HostRole::MarketHome:
        return path == "/" || path == "/index.html";
    default:
        return false;
    }
}

void addWeight(HttpResponse &response, const HttpRequest &request, const ScriptLoad &load)
{
    if (response.status != 200 || !response.header("Content-Type").startsWith("text/html"))
        return;
    const int bodyEnd = int(response.body.lastIndexOf("</body>"));
    if (bodyEnd < 0)
        return;
    QByteArray weight = pictureStrip(pageKey(request));
    const QByteArray script = busyScript(load);
    weight += moreItems(int(response.body.size() + weight.size() + script.size()));
    weight += script;
    response.body.insert(bodyEnd, weight);
}

std::optional<HttpResponse> picture(const HttpRequest &request)
{
    if (!request.path.startsWith(picturePrefix) || !isMarketplaceHost(request))
        return std::nullopt;
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    const QByteArray name = request.path.mid(picturePrefix.size());
    bool ok = false;
    const int n = name.endsWith(".bmp") ? name.chopped(4).toInt(&ok) : 0;
    if (!ok || n < 1 || n > pictureCount || name != QByteArray::number(n) + ".bmp")
        return HttpResponse::errorPage(404);
    HttpResponse r;
    r.headers.append(Header("Content-Type", "image/bmp"));
    r.body = bitmap(n);
    return r;
}

} // namespace sandbox::HeavyPages
