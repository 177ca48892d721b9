#include "RequestParser.h"

namespace sandbox {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayLiteral("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isTargetText(const QByteArray &s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    return !s.isEmpty();
}

bool isDigits(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "Host:port", "[v6]:port" or "user@host" to the bare lower-case host; empty when invalid.
QString hostOf(QByteArray authority)
{
    const int at = authority.lastIndexOf('@');
    if (at >= 0)
        authority = authority.mid(at + 1);
    QByteArray host;
    QByteArray port;
    if (authority.startsWith('[')) {
        const int close = authority.indexOf(']');
        if (close < 0)
            return {};
        host = authority.mid(1, close - 1);
        const QByteArray rest = authority.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(':'))
                return {};
            port = rest.mid(1);
        }
    } else {
        const int colon = authority.indexOf(':');
        host = colon < 0 ? authority : authority.left(colon);
        if (colon >= 0)
            port = authority.mid(colon + 1);
    }
    if (!port.isEmpty() && !isDigits(port))
        return {};
    for (char c : host) {
        if (!isTokenChar(c) && c != ':')
            return {};
    }
    return QString::fromLatin1(host).toLower();
}

struct Line
{
    QByteArray text;
    qsizetype next = -1; // index after the line's end, -1 when the line is not complete
};

Line lineAt(const QByteArray &data, qsizetype from)
{
    const qsizetype nl = data.indexOf('\n', from);
    if (nl < 0)
        return {};
    qsizetype end = nl;
    if (end > from && data.at(end - 1) == '\r')
        --end;
    return {data.mid(from, end - from), nl + 1};
}

ParseResult failure(int status)
{
    ParseResult r;
    r.status = ParseResult::Status::Error;
    r.errorStatus = status;
    return r;
}

bool parseTarget(HttpRequest &req)
{
    const QByteArray &t = req.target;
    if (t.startsWith('/')) {
        const int q = t.indexOf('?');
        req.path = q < 0 ? t : t.left(q);
        req.query = q < 0 ? QByteArray() : t.mid(q + 1);
        return true;
    }
    const QByteArray lower = t.toLower();
    qsizetype schemeEnd = -1;
    if (lower.startsWith("http://"))
        schemeEnd = 7;
    else if (lower.startsWith("https://"))
        schemeEnd = 8;
    if (schemeEnd < 0) {
        if (req.method == "CONNECT") {
            req.host = hostOf(t);
            req.path = "/";
            req.absoluteForm = true;
            return !req.host.isEmpty();
        }
        return false;
    }
    qsizetype authorityEnd = schemeEnd;
    while (authorityEnd < t.size() && t.at(authorityEnd) != '/' && t.at(authorityEnd) != '?' &&
           t.at(authorityEnd) != '#')
        ++authorityEnd;
    req.host = hostOf(t.mid(schemeEnd, authorityEnd - schemeEnd));
    if (req.host.isEmpty())
        return false;
    QByteArray rest = t.mid(authorityEnd);
    const int hash = rest.indexOf('#');
    if (hash >= 0)
        rest.truncate(hash);
    const int q = rest.indexOf('?');
    req.path = q < 0 ? rest : rest.left(q);
    req.query = q < 0 ? QByteArray() : rest.mid(q + 1);
    if (req.path.isEmpty())
        req.path = "/";
    req.absoluteForm = true;
    return true;
}

} // namespace

ParseResult parseRequest(const QByteArray &data, const RequestLimits &limits)
{
    // Stray empty lines before a request are allowed and skipped.
    qsizetype start = 0;
    while (start < data.size() && (data.at(start) == '\r' || data.at(start) == '\n'))
        ++start;

    Line first = lineAt(data, start);
    if (first.next < 0) {
        if (data.size() - start > limits.maxHeaderBytes)
            return failure(431);
        return {};
    }

    HttpRequest req;
    const QList<QByteArray> parts = first.text.split(' ');
    if (parts.size() != 3)
        return failure(400);
    req.method = parts.at(0);
    req.target = parts.at(1);
    req.version = parts.at(2);
    if (!isToken(req.method) || !isTargetText(req.target))
        return failure(400);
    if (req.version != "HTTP/1.1" && req.version != "HTTP/1.0")
        return failure(400);

    qsizetype pos = first.next;
    bool ended = false;
    while (true) {
        if (pos - start > limits.maxHeaderBytes)
            return failure(431);
        const Line line = lineAt(data, pos);
        if (line.next < 0)
            break;
        if (line.next - start > limits.maxHeaderBytes)
            return failure(431);
        pos = line.next;
        if (line.text.isEmpty()) {
            ended = true;
            break;
        }
        // Folded continuation lines are obsolete and ambiguous: refuse them.
        if (line.text.startsWith(' ') || line.text.startsWith('\t'))
            return failure(400);
        const int colon = line.text.indexOf(':');
        if (colon <= 0)
            return failure(400);
        const QByteArray name = line.text.left(colon);
        if (!isToken(name))
            return failure(400);
        req.headers.append(Header(name, line.text.mid(colon + 1).trimmed()));
    }
    if (!ended) {
        if (data.size() - start > limits.maxHeaderBytes)
            return failure(431);
        return {};
    }

    if (!parseTarget(req))
        return failure(400);

    int hostHeaders = 0;
    QList<QByteArray> lengths;
    for (const auto &h : std::as_const(req.headers)) {
        if (h.first.compare("Host", Qt::CaseInsensitive) == 0)
            ++hostHeaders;
        else if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            lengths.append(h.second);
    }
    if (hostHeaders > 1)
        return failure(400);
    if (!req.absoluteForm) {
        if (hostHeaders == 1) {
            req.host = hostOf(req.header("Host"));
            if (req.host.isEmpty())
                return failure(400);
        } else if (req.version == "HTTP/1.1") {
            return failure(400);
        }
    }
    if (req.hasHeader("Transfer-Encoding"))
        return failure(501);

    qint64 length = 0;
    for (const auto &value : std::as_const(lengths)) {
        if (!isDigits(value) || value != lengths.first())
            return failure(400);
    }
    if (!lengths.isEmpty()) {
        if (lengths.first().size() > 15)
            return failure(413);
        length = lengths.first().toLongLong();
    }
    if (length > limits.maxBodyBytes)
        return failure(413);

    ParseResult result;
    result.headerComplete = true;
    if (data.size() - pos < length) {
        result.request = req;
        return result;
    }
    req.body = data.mid(pos, length);
    result.status = ParseResult::Status::Complete;
    result.request = req;
    result.consumed = pos + length;
    return result;
}

} // namespace sandbox
