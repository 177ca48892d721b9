#include "FavoritesStorage.h"

#include "Favorites.h"
#include "FavoritesFile.h"
#include "SharedFavorites.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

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
    const FavoritesFile::LoadResult result = FavoritesFile::load(from, m_shared->list);
    m_shared->unreadable = result == FavoritesFile::LoadResult::Unreadable;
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
    QString error;
    if (FavoritesFile::save(path(), m_shared->list, &error))
        return true;
    showFailure(tr("Your favorites could not be saved to %1:\n%2")
                    .arg(QDir::toNativeSeparators(path()), error));
    return false;
}

void FavoritesStorage::showFailure(const QString &message)
{
    // Every main window saves the same list when the program ends: one message is enough.
    if (m_shared->failureShown)
        return;
    m_shared->failureShown = true;
    QMessageBox::warning(m_dialogParent, tr("Lookwell Pro"), message);
}
