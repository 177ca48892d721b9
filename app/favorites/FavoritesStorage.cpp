#include "FavoritesStorage.h"

#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesMerge.h"
#include "SharedFavorites.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

namespace {
// Another copy of the program holds the lock only while it reads and writes the short file.
constexpr int lockWaitMs = 3000;
} // namespace

FavoritesStorage::FavoritesStorage(std::shared_ptr<SharedFavorites> shared,
                                   const QString &programFolder, QWidget *dialogParent,
                                   QObject *parent)
    : QObject(parent)
    , m_shared(std::move(shared))
    , m_programFolder(programFolder)
    , m_dialogParent(dialogParent)
{
}

Favorites &FavoritesStorage::favorites()
{
    return m_shared->list;
}

QString FavoritesStorage::path() const
{
    const QString name = QString::fromLatin1(FavoritesFile::fileName);
    // The file lives beside the program; an installation the user cannot write to keeps it
    // in the user's own data folder instead.
    if (QFileInfo(m_programFolder).isWritable())
        return QDir(m_programFolder).filePath(name);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    return QDir(dataFolder).filePath(name);
}

void FavoritesStorage::load()
{
    // The other main windows of the run already hold the list, perhaps with additions.
    if (m_shared->loaded)
        return;
    m_shared->loaded = true;
    m_shared->list.clear();
    QString from = path();
    // A list left beside a read-only program is where the user's own copy starts from.
    const QString besideProgram =
        QDir(m_programFolder).filePath(QString::fromLatin1(FavoritesFile::fileName));
    if (!QFileInfo::exists(from) && QFileInfo::exists(besideProgram))
        from = besideProgram;
    FavoritesFile::LoadResult result = FavoritesFile::load(from, m_shared->list);
    if (result == FavoritesFile::LoadResult::TooLarge) {
        // Kept for the user to look at, out of the way of a list that starts afresh.
        const QString aside = FavoritesFile::setAside(from, QStringLiteral("too-large"));
        if (aside.isEmpty()) {
            result = FavoritesFile::LoadResult::Unreadable;
        } else {
            tell(tr("%1 was too large to be a list of favorites. It was set aside as %2, "
                    "and a new, empty list was begun.")
                     .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(aside)));
        }
    }
    m_shared->unreadable = result == FavoritesFile::LoadResult::Unreadable;
    m_shared->onDisk = m_shared->list.userIds();
}

bool FavoritesStorage::save()
{
    // A file that could not be read is kept as it is rather than overwritten with this run's
    // additions only; the user learns that they were not kept.
    if (m_shared->unreadable) {
        if (m_shared->list.count() > 0)
            showFailure(tr("Your new favorites were not saved: %1 could not be read "
                           "when Lookwell Pro started, so it was left as it was.")
                            .arg(QDir::toNativeSeparators(path())));
        return false;
    }
    // The list taking in another copy's changes below saves nothing more.
    if (m_shared->saving)
        return true;
    const QString file = path();
    // Another copy of the program on the same folder reads and writes the file in turn with
    // this one; a lock left by one that ended is taken over.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        showFailure(tr("Your favorites could not be saved to %1: another copy of Lookwell Pro "
                       "kept it busy. They are saved with your next change.")
                        .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    Favorites current;
    QString error;
    const FavoritesFile::LoadResult read = FavoritesFile::load(file, current, &error);
    if (read == FavoritesFile::LoadResult::Unreadable) {
        showFailure(tr("Your favorites could not be saved to %1:\n%2")
                        .arg(QDir::toNativeSeparators(file), error));
        return false;
    }
    // Grown past a list of favorites since: kept aside like one found so at the start.
    if (read == FavoritesFile::LoadResult::TooLarge)
        FavoritesFile::setAside(file, QStringLiteral("too-large"));
    // A file that is gone or set aside meanwhile takes the list as this run knows it.
    const QStringList theirs =
        read == FavoritesFile::LoadResult::Loaded ? current.userIds() : m_shared->onDisk;
    const QStringList mine = m_shared->list.userIds();
    const QStringList merged = FavoritesMerge::merged(m_shared->onDisk, mine, theirs);
    Favorites toWrite;
    for (const QString &userId : merged)
        toWrite.add(userId);
    if (!FavoritesFile::save(file, toWrite, &error)) {
        showFailure(tr("Your favorites could not be saved to %1:\n%2")
                        .arg(QDir::toNativeSeparators(file), error));
        return false;
    }
    m_shared->onDisk = merged;
    if (merged != mine) {
        m_shared->saving = true;
        m_shared->list.replace(merged);
        m_shared->saving = false;
    }
    return true;
}

void FavoritesStorage::tell(const QString &message)
{
    // Told while the window is still being built: the box waits for the event loop and
    // blocks nothing.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Lookwell Pro"), message, QMessageBox::Ok,
                                m_dialogParent);
    box->setObjectName(QStringLiteral("FavoritesSetAside"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FavoritesStorage::showFailure(const QString &message)
{
    // Every main window saves the same list when the program ends: one message is enough.
    if (m_shared->failureShown)
        return;
    m_shared->failureShown = true;
    QMessageBox::warning(m_dialogParent, tr("Lookwell Pro"), message);
}
