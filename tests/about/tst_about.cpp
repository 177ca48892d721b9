#include "AboutBox.h"
#include "FakeShell.h"
#include "ModalAnswerer.h"
#include "SystemInfoLookup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestAbout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProgramsDetails();
    void okCloses();
    void linkColours_data();
    void linkColours();
    void getKeyValue_data();
    void getKeyValue();
    void startSysInfo_data();
    void startSysInfo();
};

namespace {
const QColor blue(0, 0, 255);
const QColor magenta(255, 0, 255);
const QString makerHome = QStringLiteral("http://www.tessaly.example");

const QList<SystemInfoProgram> candidates = {
    {QStringLiteral("first-sysinfo"), {QStringLiteral("--overview")}},
    {QStringLiteral("second-sysinfo"), {}},
};

bool makeProgram(const QString &path, bool runnable = true)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (runnable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

QLabel *label(AboutBox &about, const QString &name)
{
    return about.findChild<QLabel *>(name);
}

QColor linkColourOf(AboutBox &about)
{
    return label(about, QStringLiteral("lblEmail"))->palette().color(QPalette::WindowText);
}

void sendMouse(QWidget *target, QEvent::Type type)
{
    const QPointF local(2, 2);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
} // namespace

void TestAbout::showsTheProgramsDetails()
{
    FakeShell shell;
    AboutBox about(shell);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Lookwell Pro"));
    QVERIFY(about.isModal());
    QCOMPARE(label(about, QStringLiteral("lblTitle"))->text(), QStringLiteral("Lookwell Pro"));
    QCOMPARE(label(about, QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Version " LOOKWELL_PROJECT_VERSION));
    QCOMPARE(label(about, QStringLiteral("lblDescription"))->text(),
             QStringLiteral("We hope you find Lookwell Pro useful.  Please visit our homepage to "
                            "find other useful utilities for online auction users."));
    QCOMPARE(label(about, QStringLiteral("lblEmail"))->text(), makerHome);
    QCOMPARE(linkColourOf(about), blue);
    QVERIFY(!label(about, QStringLiteral("lblCopyright"))->text().isEmpty());
    QVERIFY(label(about, QStringLiteral("lblDisclaimer"))->text().isEmpty());
    QVERIFY(label(about, QStringLiteral("picIcon")));
    QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->text(),
             QStringLiteral("&System Info..."));
}

void TestAbout::okCloses()
{
    FakeShell shell;
    AboutBox about(shell);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(shell.openedUrls.isEmpty());
    QVERIFY(shell.startedPrograms.isEmpty());
}

void TestAbout::linkColours_data()
{
    QTest::addColumn<QStringList>("steps"); // "event:widget", in order
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("homePagesOpened");

    QTest::newRow("pointer over the link")
        << QStringList{QStringLiteral("move:lblEmail")} << magenta << 0;
    QTest::newRow("pointer enters the link")
        << QStringList{QStringLiteral("enter:lblEmail")} << magenta << 0;
    for (const char *name : {"cmdOK", "cmdSysInfo", "lblDescription", "lblDisclaimer", "lblTitle",
                             "lblVersion", "picIcon"}) {
        QTest::addRow("pointer from the link to %s", name)
            << QStringList{QStringLiteral("move:lblEmail"),
                           QStringLiteral("move:") + QLatin1String(name)}
            << blue << 0;
    }
    QTest::newRow("press on the link")
        << QStringList{QStringLiteral("press:lblEmail")} << magenta << 1;
    QTest::newRow("press and release on the link")
        << QStringList{QStringLiteral("press:lblEmail"), QStringLiteral("release:lblEmail")} << blue
        << 1;
    QTest::newRow("two clicks open twice")
        << QStringList{QStringLiteral("press:lblEmail"), QStringLiteral("release:lblEmail"),
                       QStringLiteral("press:lblEmail"), QStringLiteral("release:lblEmail")}
        << blue << 2;
    QTest::newRow("press on the bare box")
        << QStringList{QStringLiteral("move:lblEmail"), QStringLiteral("press:frmAbout")} << blue
        << 0;
}

void TestAbout::linkColours()
{
    QFETCH(QStringList, steps);
    QFETCH(QColor, colour);
    QFETCH(int, homePagesOpened);

    FakeShell shell;
    AboutBox about(shell);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    for (const QString &step : std::as_const(steps)) {
        const QString action = step.section(QLatin1Char(':'), 0, 0);
        const QString name = step.section(QLatin1Char(':'), 1);
        QWidget *target = name == about.objectName() ? &about : about.findChild<QWidget *>(name);
        QVERIFY2(target, qPrintable(name));
        if (action == QLatin1String("move")) {
            sendMouse(target, QEvent::MouseMove);
        } else if (action == QLatin1String("enter")) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(target, &enter);
        } else if (action == QLatin1String("press")) {
            // A corner of the box that no control covers.
            if (target == &about)
                QTest::mousePress(&about, Qt::LeftButton, {}, QPoint(1, about.height() - 2));
            else
                QTest::mousePress(target, Qt::LeftButton, {}, QPoint(2, 2));
        } else {
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(2, 2));
        }
    }

    QCOMPARE(linkColourOf(about), colour);
    QCOMPARE(shell.openedUrls, QStringList(homePagesOpened, makerHome));
}

void TestAbout::getKeyValue_data()
{
    QTest::addColumn<QString>("installed"); // program file in the search folder, if any
    QTest::addColumn<bool>("runnable");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<bool>("found");

    QTest::newRow("program found")
        << QStringLiteral("second-sysinfo") << true << QStringLiteral("second-sysinfo")
        << QStringLiteral("PATH") << true;
    QTest::newRow("program missing")
        << QString() << true << QStringLiteral("first-sysinfo") << QStringLiteral("PATH") << false;
    QTest::newRow("program file not runnable")
        << QStringLiteral("first-sysinfo") << false << QStringLiteral("first-sysinfo")
        << QStringLiteral("PATH") << false;
    QTest::newRow("key outside the table")
        << QStringLiteral("other-program") << true << QStringLiteral("other-program")
        << QStringLiteral("PATH") << false;
    QTest::newRow("unknown value")
        << QStringLiteral("first-sysinfo") << true << QStringLiteral("first-sysinfo")
        << QStringLiteral("FOLDER") << false;
}

void TestAbout::getKeyValue()
{
    QFETCH(QString, installed);
    QFETCH(bool, runnable);
    QFETCH(QString, keyName);
    QFETCH(QString, valueName);
    QFETCH(bool, found);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!installed.isEmpty())
        QVERIFY(makeProgram(folder.filePath(installed), runnable));
    const SystemInfoLookup lookup(candidates, {folder.path()});

    QString value = QStringLiteral("left over");
    QCOMPARE(lookup.readValue(keyName, valueName, value), found);
    QCOMPARE(value, found ? folder.filePath(keyName) : QString());
}

void TestAbout::startSysInfo_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("unavailableShown");

    const QString first = QStringLiteral("first-sysinfo");
    const QString second = QStringLiteral("second-sysinfo");
    QTest::newRow("first candidate wins")
        << QStringList{first, second} << true << QStringList{first} << false;
    QTest::newRow("second when first missing")
        << QStringList{second} << true << QStringList{second} << false;
    QTest::newRow("none installed") << QStringList() << true << QStringList() << true;
    QTest::newRow("none starts") << QStringList{first, second} << false
                                 << QStringList{first, second} << true;
}

void TestAbout::startSysInfo()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, startSucceeds);
    QFETCH(QStringList, started);
    QFETCH(bool, unavailableShown);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : std::as_const(installed))
        QVERIFY(makeProgram(folder.filePath(name)));
    FakeShell shell;
    shell.startSucceeds = startSucceeds;
    AboutBox about(shell, SystemInfoLookup(candidates, {folder.path()}));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    ModalAnswerer answerer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        ModalAnswerer::clickButton(box, QStringLiteral("OK"));
    });
    answerer.arm();
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);

    QStringList expectedPaths;
    for (const QString &name : std::as_const(started))
        expectedPaths.append(folder.filePath(name));
    QCOMPARE(shell.startedPrograms, expectedPaths);
    QCOMPARE(answerer.answered(), unavailableShown);
    if (unavailableShown) {
        QCOMPARE(title, QStringLiteral("Lookwell Pro"));
        QCOMPARE(text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QVERIFY(about.isVisible());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
