#include "DownloadFileName.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <utility>

namespace {

// The most ext4, XFS and Btrfs take for one name; such a name also fits NTFS's 255 UTF-16 units.
constexpr qsizetype maxNameBytes = 255;

// Characters that show as nothing or break the line: controls (C0, DEL, C1), the format
// characters (the bidi marks, embeddings, overrides and isolates with which "invoice<RLO>fdp.exe"
// shows as "invoiceexe.pdf", zero-width spaces, byte order marks) and the line and paragraph
// separators, which split a name in the save dialog. The joiners stay: they shape emoji and
// the words of some scripts.
bool isHidden(char32_t c)
{
    if (c == 0x200c || c == 0x200d)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString withoutHidden(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (!isHidden(c))
            kept.append(QStringView(QChar::fromUcs4(c)));
    }
    return kept;
}

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// The longest start of text within maxBytes, ending between characters as the user sees them
// (an accent stays with its letter, a pair of surrogates together).
QString cutToBytes(const QString &text, qsizetype maxBytes)
{
    if (utf8Size(text) <= maxBytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        bytes += utf8Size(QStringView(text).mid(fits, end - fits));
        if (bytes > maxBytes)
            break;
        fits = end;
    }
    return text.left(fits);
}

// The name before its last dot, and the rest from that dot on; no extension for ".profile".
std::pair<QString, QString> splitExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// name within maxNameBytes with tail after its stem; an extension that leaves no room for the
// stem is none, and tail goes at the end of what fits.
QString fitName(const QString &name, const QString &tail)
{
    const auto [stem, extension] = splitExtension(name);
    const QString fitted = cutToBytes(stem, maxNameBytes - utf8Size(tail + extension));
    if (!fitted.isEmpty() || stem.isEmpty())
        return fitted + tail + extension;
    return cutToBytes(name, maxNameBytes - utf8Size(tail)) + tail;
}

} // namespace

QString safeDownloadFileName(const QString &suggested)
{
    QString name = withoutHidden(suggested);
    // Both separators count: a name from a server may be meant for any system.
    name = name.split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
    // A leading dot would hide the file; dots alone name folders.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QStringLiteral("download");
    return fitName(name, QString());
}

QString numberedFileName(const QString &name, int number)
{
    return fitName(name, QStringLiteral(" (%1)").arg(number));
}
