/*
 * Checks how the favorites file is loaded, merged and saved when several copies of the program
 * work on it, with a lock file beside it guarding the writes. Most tests play the copies as
 * separate Copy objects in one process, which meet through the same temporary folder. A copy loads
 * the file when it is started, so its later changes are made against what the file held then, and
 * save() has to bring in what others wrote since.
 */
#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesStorage.h"
#include "ModalAnswerer.h"
#include "SharedFavorites.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// The favorites file of one program folder, as two copies of the program running at once
// read and write it, and as a file too large to be a list is met at the start.
class TestFavoritesStorage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function. Replacing the pointer deletes the previous
    // folder, so no list, lock or set-aside file carries over.
    void init();
    void twoCopiesKeepEachOthersChanges();
    void lockLeftByAnEndedCopyIsTakenOver();
    void busyFileIsNotWrittenAndNothingIsLost();
    void fileTooLargeIsSetAsideAndTold();

private:
    // One copy of the program: its own run's list over the shared folder.
    struct Copy
    {
        // A list of its own per copy keeps changes from passing between copies in memory; they can
        // travel only through the file.
        std::shared_ptr<SharedFavorites> shared = std::make_shared<SharedFavorites>();
        std::unique_ptr<FavoritesStorage> storage;
    };
    std::unique_ptr<Copy> start();
    QStringList fileContent() const;
    QString favoritesPath() const { return m_folder->filePath(QStringLiteral("Favorites.txt")); }

    std::unique_ptr<QTemporaryDir> m_folder;
    // Handed to every storage as its window, and searched later for the message box shown over it.
    QWidget m_window;
};

void TestFavoritesStorage::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

std::unique_ptr<TestFavoritesStorage::Copy> TestFavoritesStorage::start()
{
    auto copy = std::make_unique<Copy>();
    copy->storage = std::make_unique<FavoritesStorage>(copy->shared, m_folder->path(), &m_window);
    copy->storage->load();
    return copy;
}

// A file that cannot be opened gives an empty list, just as an empty file does. Blank entries are
// dropped because "alpha\r\n" splits into "alpha" and an empty rest.
QStringList TestFavoritesStorage::fileContent() const
{
    QFile file(favoritesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

void TestFavoritesStorage::twoCopiesKeepEachOthersChanges()
{
    const std::unique_ptr<Copy> first = start();
    const std::unique_ptr<Copy> second = start();

    first->storage->favorites().add(QStringLiteral("alpha"));
    QVERIFY(first->storage->save());
    second->storage->favorites().add(QStringLiteral("beta"));
    QVERIFY(second->storage->save());
    // The second copy loaded before alpha was written, so alpha can reach it only through its own
    // save, which puts it after beta.
    QCOMPARE(fileContent(), (QStringList{"beta", "alpha"}));
    // The copy that saved last shows the other's addition too.
    QCOMPARE(second->storage->favorites().userIds(), (QStringList{"beta", "alpha"}));

    // A removal in one copy holds against the other's next save.
    second->storage->favorites().replace({QStringLiteral("alpha")});
    QVERIFY(second->storage->save());
    // The first copy last saved when the file held alpha alone, so it knew neither of beta's
    // coming nor of its going. Its save must give alpha and gamma.
    first->storage->favorites().add(QStringLiteral("gamma"));
    QVERIFY(first->storage->save());
    QCOMPARE(fileContent(), (QStringList{"alpha", "gamma"}));
    QCOMPARE(first->storage->favorites().userIds(), (QStringList{"alpha", "gamma"}));
    QVERIFY(!QFile::exists(favoritesPath() + QStringLiteral(".lock")));
}

void TestFavoritesStorage::lockLeftByAnEndedCopyIsTakenOver()
{
    const QString lockPath = favoritesPath() + QStringLiteral(".lock");
    // A copy killed while it held the lock.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // _exit skips the destructors, so the lock is not released and its file stays behind. It
        // also keeps the child from running on into the rest of the tests.
        QLockFile lock(lockPath);
        ::_exit(lock.lock() ? 0 : 1);
    }
    int status = 0;
    // The child must be reaped before the next save. Until then its process ID still exists, and
    // the lock could pass for one held by a running copy.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(lockPath));

    const std::unique_ptr<Copy> copy = start();
    copy->storage->favorites().add(QStringLiteral("alpha"));
    QVERIFY(copy->storage->save());
    QCOMPARE(fileContent(), QStringList{"alpha"});
}

void TestFavoritesStorage::busyFileIsNotWrittenAndNothingIsLost()
{
    const std::unique_ptr<Copy> copy = start();
    copy->storage->favorites().add(QStringLiteral("alpha"));
    QVERIFY(copy->storage->save());

    QLockFile busy(favoritesPath() + QStringLiteral(".lock"));
    // A second QLockFile on the same path is refused even within one process, so this one can play
    // the other copy.
    QVERIFY(busy.tryLock(0));
    copy->storage->favorites().add(QStringLiteral("beta"));
    QString told;
    ModalAnswerer answerer([&told](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            told = box->text();
        // Closes whatever modal window came, also one that is no message box, so that save() can
        // return.
        modal->close();
    });
    answerer.arm();
    QVERIFY(!copy->storage->save());
    QVERIFY2(told.contains(QLatin1String("another copy")), qPrintable(told));
    QCOMPARE(fileContent(), QStringList{"alpha"});

    busy.unlock();
    copy->storage->favorites().add(QStringLiteral("gamma"));
    QVERIFY(copy->storage->save());
    // The refused save left beta in the copy's list, so the next one writes it together with
    // gamma.
    QCOMPARE(fileContent(), (QStringList{"alpha", "beta", "gamma"}));
}

void TestFavoritesStorage::fileTooLargeIsSetAsideAndTold()
{
    QByteArray content;
    // The <= makes one entry more than the limit, from member0 up to the number maxEntries itself,
    // which is the smallest count that is too large.
    for (int i = 0; i <= FavoritesFile::maxEntries; ++i)
        content += "member" + QByteArray::number(i) + "\r\n";
    {
        QFile file(favoritesPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    const std::unique_ptr<Copy> copy = start();
    QCOMPARE(copy->storage->favorites().count(), 0);
    // The end of the new name is not fixed, so the file is found by pattern.
    const QStringList aside =
        QDir(m_folder->path()).entryList({QStringLiteral("Favorites.txt.too-large-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(m_folder->filePath(aside.constFirst()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    QVERIFY(!QFile::exists(favoritesPath()));

    // Told over the window, without holding up its start.
    QMessageBox *told = nullptr;
    // The box comes up after load() has returned, so the search is repeated while events run. The
    // inner parentheses keep the assignment usable as the macro's condition.
    QTRY_VERIFY((told = m_window.findChild<QMessageBox *>(QStringLiteral("FavoritesSetAside"))));
    QVERIFY2(told->text().contains(aside.constFirst()), qPrintable(told->text()));
    told->close();

    // With the large file out of the way, saving starts a new list under the usual name.
    copy->storage->favorites().add(QStringLiteral("alpha"));
    QVERIFY(copy->storage->save());
    QCOMPARE(fileContent(), QStringList{"alpha"});
}

QTEST_MAIN(TestFavoritesStorage)
#include "tst_favoritesstorage.moc"
