#include "InstalledRelease.h"

#include "FolderSync.h"
#include "ReleaseStamp.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>

#include <algorithm>

namespace {

// Far more than one line of two releases; a larger file is not a record.
constexpr qint64 MaxRecordBytes = 256;

} // namespace

QString InstalledRelease::fileName()
{
    return QStringLiteral("Release.txt");
}

std::optional<InstalledRelease> InstalledRelease::parse(const QByteArray &text)
{
    const QByteArray line = text.endsWith('\n') ? text.chopped(1) : text;
    const QString fields = QString::fromLatin1(line);
    const QList<QStringView> parts = QStringView(fields).split(u' ');
    const QStringView releaseField = u"release:";
    const QStringView programField = u"program:";
    if (parts.size() != 2 || !parts.at(0).startsWith(releaseField) ||
        !parts.at(1).startsWith(programField))
        return std::nullopt;
    const auto files = ReleaseStamp::parseRelease(parts.at(0).mid(releaseField.size()));
    const auto program = ReleaseStamp::parseRelease(parts.at(1).mid(programField.size()));
    if (!files || !program || *program > *files)
        return std::nullopt;
    return InstalledRelease{*files, *program};
}

QByteArray InstalledRelease::text() const
{
    return QByteArrayLiteral("release:") + files.toString().toLatin1() +
           QByteArrayLiteral(" program:") + program.toString().toLatin1() + '\n';
}

InstalledRelease InstalledRelease::read(const QString &folder, const QVersionNumber &builtIn)
{
    InstalledRelease installed{builtIn, builtIn};
    QFile file(QDir(folder).filePath(fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return installed;
    const QByteArray text = file.read(MaxRecordBytes + 1);
    const std::optional<InstalledRelease> recorded =
        text.size() > MaxRecordBytes ? std::nullopt : parse(text);
    if (recorded) {
        installed.files = std::max(recorded->files, builtIn);
        installed.program = std::max(recorded->program, builtIn);
    }
    return installed;
}

bool InstalledRelease::write(const QString &folder) const
{
    QSaveFile file(QDir(folder).filePath(fileName()));
    const QByteArray content = text();
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return false;
    // The record must still be there after a crash that keeps the files it vouches for.
    return FolderSync::sync(folder);
}
