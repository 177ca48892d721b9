#include "FakeShell.h"
#include "ModalAnswerer.h"
#include "UpdatePrompt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using Choice = UpdatePrompt::Choice;
Q_DECLARE_METATYPE(UpdatePrompt::Choice)

class TestUpdatePrompt final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheOffer();
    void buttons_data();
    void buttons();
    void keyboardAnswers_data();
    void keyboardAnswers();
    void askWaitsForTheAnswer();
    void packagedInstallOffersNoUpdater_data();
    void packagedInstallOffersNoUpdater();
    void moreDetailsWithoutABrowserGivesTheAddress();
};

namespace {
const QString detailsPage = QStringLiteral("http://www.tessaly.example/LookwellUpdate.html");

QPushButton *button(UpdatePrompt &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

void TestUpdatePrompt::showsTheOffer()
{
    FakeShell shell;
    UpdatePrompt dialog(shell);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Version of Lookwell Available"));
    QVERIFY(dialog.isModal());
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("lblRenewel"));
    QVERIFY(message);
    QCOMPARE(
        message->text(),
        QStringLiteral("Auto-update will shut down Lookwell and install a small upgrade patch."));
    auto *picture = dialog.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(picture);
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(button(dialog, "cmdUpdate")->text(), QStringLiteral("Auto-update now"));
    QCOMPARE(button(dialog, "cmdMoreDetails")->text(), QStringLiteral("More details"));
    QCOMPARE(button(dialog, "cmdDoNotUpgrade")->text(), QStringLiteral("Update Later"));
    QVERIFY(button(dialog, "cmdUpdate")->isDefault());
    QCOMPARE(dialog.choice(), Choice::UpdateLater);
}

void TestUpdatePrompt::buttons_data()
{
    QTest::addColumn<QByteArray>("buttonName");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QStringList>("openedUrls");

    QTest::newRow("auto-update now")
        << QByteArray("cmdUpdate") << false << Choice::UpdateNow << QStringList();
    QTest::newRow("more details") << QByteArray("cmdMoreDetails") << true << Choice::UpdateLater
                                  << QStringList{detailsPage};
    QTest::newRow("update later") << QByteArray("cmdDoNotUpgrade") << false << Choice::UpdateLater
                                  << QStringList();
}

void TestUpdatePrompt::buttons()
{
    QFETCH(QByteArray, buttonName);
    QFETCH(bool, staysOpen);
    QFETCH(Choice, choice);
    QFETCH(QStringList, openedUrls);

    FakeShell shell;
    UpdatePrompt dialog(shell);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTest::mouseClick(button(dialog, buttonName.constData()), Qt::LeftButton);
    QCOMPARE(dialog.isVisible(), staysOpen);
    QCOMPARE(dialog.choice(), choice);
    QCOMPARE(shell.openedUrls, openedUrls);
    QVERIFY(shell.startedPrograms.isEmpty());
}

void TestUpdatePrompt::keyboardAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Choice>("choice");

    QTest::newRow("enter updates") << int(Qt::Key_Return) << Choice::UpdateNow;
    QTest::newRow("escape is later") << int(Qt::Key_Escape) << Choice::UpdateLater;
}

void TestUpdatePrompt::keyboardAnswers()
{
    QFETCH(int, key);
    QFETCH(Choice, choice);

    FakeShell shell;
    UpdatePrompt dialog(shell);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Even with another button focused, Enter belongs to the default button.
    QPushButton *focused = button(dialog, "cmdMoreDetails");
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.choice(), choice);
    QVERIFY(shell.openedUrls.isEmpty());
}

void TestUpdatePrompt::askWaitsForTheAnswer()
{
    FakeShell shell;
    QWidget owner;
    owner.show();
    ModalAnswerer answerer([](QWidget *modal) {
        QVERIFY(qobject_cast<UpdatePrompt *>(modal));
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdMoreDetails"));
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdUpdate"));
    });
    answerer.arm();
    QCOMPARE(UpdatePrompt::ask(shell, UpdatePrompt::Route::AutoUpdate, &owner), Choice::UpdateNow);
    QVERIFY(answerer.answered());
    QCOMPARE(shell.openedUrls, QStringList{detailsPage});
}

void TestUpdatePrompt::packagedInstallOffersNoUpdater_data()
{
    QTest::addColumn<QByteArray>("buttonName");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QStringList>("openedUrls");
    QTest::newRow("more details") << QByteArray("cmdMoreDetails") << 0 << true
                                  << QStringList{detailsPage};
    QTest::newRow("close") << QByteArray("cmdDoNotUpgrade") << 0 << false << QStringList();
    QTest::newRow("enter closes") << QByteArray() << int(Qt::Key_Return) << false << QStringList();
    QTest::newRow("escape closes") << QByteArray() << int(Qt::Key_Escape) << false << QStringList();
}

void TestUpdatePrompt::packagedInstallOffersNoUpdater()
{
    QFETCH(QByteArray, buttonName);
    QFETCH(int, key);
    QFETCH(bool, staysOpen);
    QFETCH(QStringList, openedUrls);

    FakeShell shell;
    UpdatePrompt dialog(shell, UpdatePrompt::Route::PackageManager);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Version of Lookwell Available"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblRenewel"))->text(),
             QStringLiteral("This installation of Lookwell Pro is updated through the system's "
                            "package manager."));
    QVERIFY(!button(dialog, "cmdUpdate"));
    QStringList captions;
    for (const QPushButton *each : dialog.findChildren<QPushButton *>())
        captions.append(each->text());
    QCOMPARE(captions, QStringList({QStringLiteral("More details"), QStringLiteral("Close")}));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (key)
        QTest::keyClick(button(dialog, "cmdMoreDetails"), Qt::Key(key));
    else
        QTest::mouseClick(button(dialog, buttonName.constData()), Qt::LeftButton);
    QCOMPARE(dialog.isVisible(), staysOpen);
    QCOMPARE(dialog.choice(), Choice::UpdateLater);
    QCOMPARE(shell.openedUrls, openedUrls);
}

void TestUpdatePrompt::moreDetailsWithoutABrowserGivesTheAddress()
{
    FakeShell shell;
    shell.openSucceeds = false;
    UpdatePrompt dialog(shell);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString message;
    ModalAnswerer answerer([&message](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("noWebBrowser"));
        message = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        ModalAnswerer::clickButton(modal, QStringLiteral("OK"));
    });
    answerer.arm();
    QTest::mouseClick(button(dialog, "cmdMoreDetails"), Qt::LeftButton);
    QVERIFY2(message.contains(detailsPage), qPrintable(message));
    // The offer stays to be answered.
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestUpdatePrompt)
#include "tst_updateprompt.moc"
