#include "UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sandbox::UpdateFolder {

namespace {

bool toNumber(const QByteArray &text, qint64 *out)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    *out = text.toLongLong();
    return true;
}

} // namespace

RangeAsk parseRange(const QByteArray &header, qint64 size)
{
    const QByteArray h = header.trimmed();
    if (!h.startsWith("bytes="))
        return {};
    const QByteArray rangeText = h.mid(6).trimmed();
    if (rangeText.contains(','))
        return {};
    const int dash = rangeText.indexOf('-');
    if (dash < 0)
        return {};
    const QByteArray a = rangeText.left(dash).trimmed();
    const QByteArray b = rangeText.mid(dash + 1).trimmed();
    RangeAsk ask;
    ask.kind = RangeAsk::Kind::Part;
    if (a.isEmpty()) {
        qint64 suffix = 0;
        if (!toNumber(b, &suffix))
            return {};
        if (suffix == 0 || size == 0)
            return {RangeAsk::Kind::Unsatisfiable, 0, 0};
        ask.first = std::max<qint64>(0, size - suffix);
        ask.last = size - 1;
        return ask;
    }
    if (!toNumber(a, &ask.first))
        return {};
    if (b.isEmpty()) {
        ask.last = size - 1;
    } else {
        if (!toNumber(b, &ask.last) || ask.last < ask.first)
            return {};
        ask.last = std::min(ask.last, size - 1);
    }
    if (ask.first >= size)
        return {RangeAsk::Kind::Unsatisfiable, 0, 0};
    return ask;
}

QByteArray contentTypeFor(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return "text/html";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("txt"))
        return "text/plain";
    if (suffix == QLatin1String("avi"))
        return "video/x-msvideo";
    return "application/octet-stream";
}

HttpResponse serve(const HttpRequest &request, const QString &dir, const QByteArray &fileName,
                   bool honourRanges)
{
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    const QByteArray decoded = QByteArray::fromPercentEncoding(fileName);
    if (decoded.contains("..") || decoded.contains('/') || decoded.contains('\\') ||
        decoded.contains('\0'))
        return HttpResponse::errorPage(400);
    if (decoded.isEmpty() || dir.isEmpty())
        return HttpResponse::errorPage(404);

    const QString name = QString::fromUtf8(decoded);
    const QString root = QFileInfo(dir).canonicalFilePath();
    const QFileInfo info(QDir(dir).filePath(name));
    // A link inside the folder must not lead out of it either.
    if (root.isEmpty() || !info.isFile() || info.canonicalFilePath().isEmpty() ||
        QFileInfo(info.canonicalFilePath()).absolutePath() != root)
        return HttpResponse::errorPage(404);

    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return HttpResponse::errorPage(404);
    const QByteArray data = file.readAll();
    const auto size = static_cast<qint64>(data.size());

    HttpResponse r;
    r.headers.append(Header("Content-Type", contentTypeFor(name)));
    r.headers.append(Header("Accept-Ranges", "bytes"));
    r.headers.append(
        Header("Last-Modified", info.lastModified()
                                    .toUTC()
                                    .toString(QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                    .toLatin1()));
    const QByteArray range = request.header("Range");
    if (!honourRanges || range.isEmpty()) {
        r.body = data;
        return r;
    }
    const RangeAsk ask = parseRange(range, size);
    switch (ask.kind) {
    case RangeAsk::Kind::Whole:
        r.body = data;
        break;
    case RangeAsk::Kind::Part:
        r.status = 206;
        r.headers.append(Header("Content-Range", "bytes " + QByteArray::number(ask.first) + '-' +
                                                     QByteArray::number(ask.last) + '/' +
                                                     QByteArray::number(size)));
        r.body = data.mid(ask.first, ask.last - ask.first + 1);
        break;
    case RangeAsk::Kind::Unsatisfiable:
        r = HttpResponse::errorPage(416);
        r.headers.append(Header("Content-Range", "bytes */" + QByteArray::number(size)));
        break;
    }
    return r;
}

} // namespace sandbox::UpdateFolder
