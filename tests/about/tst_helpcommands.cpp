#include "AboutBox.h"
#include "FakeShell.h"
#include "HelpCommands.h"
#include "ModalAnswerer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

class TestHelpCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsOpenTheirTargets_data();
    void commandsOpenTheirTargets();
    void helpPageIsInTheProgramsFolder();
    void helpPageWithoutAViewerShowsInTheProgram_data();
    void helpPageWithoutAViewerShowsInTheProgram();
    void aboutIsModalOverTheWindow();
    void withoutADesktopProgramNothingIsSilent_data();
    void withoutADesktopProgramNothingIsSilent();
};

void TestHelpCommands::commandsOpenTheirTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("opened");

    QTest::newRow("homepage") << QStringLiteral("homepage")
                              << QStringLiteral("http://www.tessaly.example");
    QTest::newRow("send feedback")
        << QStringLiteral("feedback")
        << QStringLiteral(
               "mailto:feedback@tessaly.example?Subject=LookwellPro " LOOKWELL_PROJECT_VERSION);
    QTest::newRow("contents, page missing")
        << QStringLiteral("contents")
        << QStringLiteral("file:///opt/look well/Help/LookwellPro_help.htm");
}

void TestHelpCommands::commandsOpenTheirTargets()
{
    QFETCH(QString, command);
    QFETCH(QString, opened);

    FakeShell shell;
    QWidget window;
    HelpCommands help(shell, QStringLiteral("/opt/look well"), &window);
    if (command == QLatin1String("homepage"))
        help.openHomePage();
    else if (command == QLatin1String("feedback"))
        help.sendFeedback();
    else
        help.showContents();

    QCOMPARE(shell.openedUrls.size(), 1);
    // The shell gets a text; what matters is the address it stands for.
    QCOMPARE(QUrl::fromUserInput(shell.openedUrls.constFirst()), QUrl::fromUserInput(opened));
    QCOMPARE(shell.openedUrls.constFirst(), opened);
    if (command == QLatin1String("feedback")) // the mail program gets the bare address
        QCOMPARE(QUrl::fromUserInput(opened).path(), QStringLiteral("feedback@tessaly.example"));
    QVERIFY(shell.startedPrograms.isEmpty());
}

void TestHelpCommands::helpPageIsInTheProgramsFolder()
{
    FakeShell shell;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QWidget window;
    HelpCommands help(shell, folder.path(), &window);
    QCOMPARE(help.helpPagePath(), folder.filePath(QStringLiteral("Help/LookwellPro_help.htm")));
    help.showContents();
    QCOMPARE(shell.openedUrls, QStringList{QUrl::fromLocalFile(help.helpPagePath()).toString()});
}

void TestHelpCommands::helpPageWithoutAViewerShowsInTheProgram_data()
{
    QTest::addColumn<bool>("desktopShowsIt");
    QTest::newRow("the desktop shows it") << true;
    QTest::newRow("no viewer on the desktop") << false;
}

void TestHelpCommands::helpPageWithoutAViewerShowsInTheProgram()
{
    QFETCH(bool, desktopShowsIt);
    FakeShell shell;
    shell.openSucceeds = desktopShowsIt;
    QWidget window;
    HelpCommands help(shell, QStringLiteral("/opt/lookwell"), &window);
    QSignalSpy inProgram(&help, &HelpCommands::showInProgram);
    help.showContents();
    QCOMPARE(inProgram.size(), desktopShowsIt ? 0 : 1);
    if (!desktopShowsIt)
        QCOMPARE(inProgram.constFirst().constFirst().toString(), help.helpPagePath());
}

void TestHelpCommands::aboutIsModalOverTheWindow()
{
    FakeShell shell;
    QWidget window;
    window.show();
    HelpCommands help(shell, QStringLiteral("/opt/lookwell"), &window);

    QWidget *shownParent = nullptr;
    bool shownModal = false;
    ModalAnswerer answerer([&](QWidget *modal) {
        QVERIFY(qobject_cast<AboutBox *>(modal));
        shownParent = modal->parentWidget();
        shownModal = modal->isModal();
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdOK"));
    });
    answerer.arm();
    help.showAbout();
    QVERIFY(answerer.answered());
    QCOMPARE(shownParent, &window);
    QVERIFY(shownModal);
}

void TestHelpCommands::withoutADesktopProgramNothingIsSilent_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("inProgram"); // what the Home tab is asked to show; empty: none
    QTest::newRow("homepage") << "homepage"
                              << "http://www.tessaly.example";
    QTest::newRow("send feedback") << "feedback"
                                   << "";
}

void TestHelpCommands::withoutADesktopProgramNothingIsSilent()
{
    QFETCH(QString, command);
    QFETCH(QString, inProgram);
    FakeShell shell;
    shell.openSucceeds = false;
    QWidget window;
    HelpCommands help(shell, QStringLiteral("/opt/lookwell"), &window);
    QSignalSpy shown(&help, &HelpCommands::showInProgram);
    QString message;
    ModalAnswerer answerer([&message](QWidget *modal) {
        message = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        QCOMPARE(modal->objectName(), QStringLiteral("noMailProgram"));
        ModalAnswerer::clickButton(modal, QStringLiteral("OK"));
    });
    answerer.arm();
    if (command == QLatin1String("homepage"))
        help.openHomePage();
    else
        help.sendFeedback();
    if (inProgram.isEmpty()) {
        QCOMPARE(shown.size(), 0);
        QVERIFY2(message.contains(QLatin1String("feedback@tessaly.example")), qPrintable(message));
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.constFirst().constFirst().toString(), inProgram);
        QVERIFY(message.isEmpty());
    }
}

QTEST_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"
