/*
 * Runs a whole Program on throwaway folders and checks what its main windows share: the favorites,
 * the user ids looked up, the settings and the ending of the run. The tests that open windows
 * build a Program of their own on a fresh folder, trigger menu actions as a user would and read
 * the widgets back. The settings folder is the exception: it serves the whole run, so a test can
 * find there what an earlier one wrote. It has to be set before the first Program is built.
 */
#include "Favorites.h"
#include "FavoritesStorage.h"
#include "LookupFlow.h"
#include "MailControls.h"
#include "MailWindow.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "Program.h"
#include "SettingsStore.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The program's run on the real engine: its main windows and the favorites they share.
class TestProgram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failedSaveIsToldOnceAtTheFirstChange();
    void furtherWindowsStepAsideAndOfferTheRunsUserIds();
    void endingKeepsTheMailOfEveryWindow();
    void desktopKnowsTheProgramByItsEntry();
    void settingsFileTooLargeIsToldOverTheFirstWindow();

private:
    // Holds the user's ini files for the whole run. As a member it outlives the Program of any
    // single test.
    QTemporaryDir m_settings;
};

namespace {
// Keeps the order of the favorites, so a comparison with the result checks the order of the
// additions too.
QStringList favoritesOf(const Favorites &favorites)
{
    QStringList ids;
    for (const Favorite &favorite : favorites)
        ids.append(favorite.userId());
    return ids;
}

// Qt promises no order for the top-level widgets, so callers must not take the first entry for the
// oldest window.
QList<MainWindow *> mainWindows()
{
    QList<MainWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Menus, message boxes and mail windows can be top-level widgets as well; the cast drops
        // them.
        if (auto *window = qobject_cast<MainWindow *>(widget))
            windows.append(window);
    }
    return windows;
}
} // namespace

void TestProgram::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settings.isValid());
    // QSettings objects that already exist keep their old path, so this comes before any Program.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestProgram::failedSaveIsToldOnceAtTheFirstChange()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder in the file's place stands for a file that could not be read: it is never
    // written over, and the user learns that the additions are not kept.
    const QString path = folder.filePath(QStringLiteral("Favorites.txt"));
    QVERIFY(QDir().mkdir(path));
    Program program(folder.path());
    MainWindow *first = program.openMainWindow();
    first->menus().fileNew->trigger();
    // The menu action hands back no pointer, so the second window is found by elimination: if the
    // first is at index 0, the second is at 1, otherwise at 0.
    const QList<MainWindow *> windows = mainWindows();
    QCOMPARE(windows.size(), 2);
    MainWindow *second = windows.at(windows.at(0) == first ? 1 : 0);

    QStringList told;
    // Adds one favorite through the window's own menu. The answerer is armed before the trigger,
    // because a modal box run inside trigger() would hold the test there until somebody closes it.
    const auto add = [&told](MainWindow *window, const QString &userId) {
        ModalAnswerer answerer([&told](QWidget *modal) {
            // This is the name Qt gives the text label of a QMessageBox. A modal without such a
            // label is closed but not counted as told.
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                told.append(label->text());
            modal->close();
        });
        answerer.arm();
        window->topBand().userIdBox->setEditText(userId);
        window->menus().favoritesAdd->trigger();
    };
    add(first, QStringLiteral("alice"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.constFirst().contains(QLatin1String("Favorites.txt")) &&
                 told.constFirst().contains(QLatin1String("not saved")),
             qPrintable(told.constFirst()));
    add(second, QStringLiteral("bob"));
    add(first, QStringLiteral("carol"));
    // Still one message after three additions from two windows: the telling is remembered for the
    // run, not for the window.
    QCOMPARE(told.size(), 1);

    // The run still holds every addition, in both windows.
    const QStringList added{QStringLiteral("alice"), QStringLiteral("bob"),
                            QStringLiteral("carol")};
    QCOMPARE(favoritesOf(part<FavoritesStorage>(*first).favorites()), added);
    QCOMPARE(favoritesOf(part<FavoritesStorage>(*second).favorites()), added);
    // The folder still stands in the file's place, so no save has replaced it.
    QVERIFY(QFileInfo(path).isDir());
}

void TestProgram::furtherWindowsStepAsideAndOfferTheRunsUserIds()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program program(folder.path());
    MainWindow *first = program.openMainWindow();
    first->topBand().userIdBox->setEditText(QStringLiteral("mona"));
    part<LookupFlow>(*first).lookUp();

    MainWindow *second = program.openMainWindow();
    QVERIFY(second->pos() != first->pos());
    QComboBox *box = second->topBand().userIdBox;
    // The new window offers the id looked up before it was opened, but its own text starts out
    // empty.
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QStringLiteral("mona"));
    QCOMPARE(box->currentText(), QString());

    // A member looked up in the second window is offered in the first, whose text stays.
    first->topBand().userIdBox->setEditText(QStringLiteral("typed"));
    // This id begins with the one already listed and still has to get an entry of its own.
    box->setEditText(QStringLiteral("monalisa"));
    part<LookupFlow>(*second).lookUp();
    QComboBox *firstBox = first->topBand().userIdBox;
    QCOMPARE(firstBox->count(), 2);
    QCOMPARE(firstBox->itemText(1), QStringLiteral("monalisa"));
    QCOMPARE(firstBox->currentText(), QStringLiteral("typed"));
    MainWindow *third = program.openMainWindow();
    QVERIFY(third->pos() != second->pos());
    QCOMPARE(third->topBand().userIdBox->count(), 2);
}

void TestProgram::endingKeepsTheMailOfEveryWindow()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program program(folder.path());
    MainWindow *first = program.openMainWindow();
    MainWindow *second = program.openMainWindow();
    second->menus().toolsEmailUser->trigger();
    // The search goes through the children of the second window, so a mail window belonging to the
    // first would not be found.
    auto *mail = second->findChild<MailWindow *>();
    QVERIFY(mail);
    mail->controls().fromEdit->setText(QStringLiteral("sender-of-the-second"));

    // Closing the first window ends the program; the second's mail window is closed as if by
    // hand, so its sender is kept.
    first->close();
    // The one name serves as both organization and application, which puts the file at
    // LookwellPro/LookwellPro.ini below the folder set in initTestCase.
    const QString name = QStringLiteral("LookwellPro");
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, name, name);
    QCOMPARE(settings.value(QStringLiteral("Mail/From")).toString(),
             QStringLiteral("sender-of-the-second"));
}

void TestProgram::desktopKnowsTheProgramByItsEntry()
{
    // Taskbars and Wayland match the windows to example.tessaly.LookwellPro.desktop.
    Program::nameApplication();
    // Qt wants the name of the entry without its .desktop ending.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("example.tessaly.LookwellPro"));
}

void TestProgram::settingsFileTooLargeIsToldOverTheFirstWindow()
{
    const QString ini =
        QDir(m_settings.path()).filePath(QStringLiteral("LookwellPro/LookwellPro.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(ini).path()));
    {
        QFile file(ini);
        // Opening for writing empties the file, so settings saved by an earlier test do not count
        // toward the size.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that has to be refused. The block closes
        // the file before the Program reads it.
        QVERIFY(file.resize(SettingsStore::maxFileBytes + 1));
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program program(folder.path());
    QVERIFY(program.start());
    const QList<MainWindow *> windows = mainWindows();
    QCOMPARE(windows.size(), 1);
    // Not modal to the program: the window is up and usable behind it.
    QMessageBox *told = nullptr;
    // The box may come up only once events are handled, so the search is repeated until it finds
    // one, and the pointer is kept for the checks below.
    QTRY_VERIFY((
        told = windows.constFirst()->findChild<QMessageBox *>(QStringLiteral("SettingsSetAside"))));
    QTRY_VERIFY(told->isVisible());
    QVERIFY2(told->text().contains(QLatin1String("too-large")), qPrintable(told->text()));
    // A file that no longer exists has size 0 here, so this holds whether the large file was moved
    // away or replaced by a small one.
    QVERIFY(QFileInfo(ini).size() < SettingsStore::maxFileBytes);
    told->close();
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
