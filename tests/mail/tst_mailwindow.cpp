#include "ContactForm.h"
#include "FakeTransfer.h"
#include "MailSettings.h"
#include "MailWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString checkPage = QStringLiteral("http://pages.ebay.com/search/items/search.html");
const QString contactForm = QStringLiteral("https://contact.ebay.com/aw-cgi/eBayISAPI.dll");
const QString connecting = QStringLiteral("Connecting to eBay.  Please wait.\r\n");
// What a transfer says when it refuses a redirect.
const QString redirectRefused =
    QStringLiteral("The server sent the request on to http://mirror.example/, which Lookwell Pro "
                   "does not follow.");

} // namespace

// The mail window on fake transfers and a fake secret store.
class TestMailWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();

    void controlsCarryTheirTexts_data();
    void controlsCarryTheirTexts();
    void focusOnOpening_data();
    void focusOnOpening();
    void rotatedTabOrderRunsThroughEveryField();
    void editingFromClearsThePassword();
    void fromAndPasswordSelectAllOnFocus_data();
    void fromAndPasswordSelectAllOnFocus();
    void draggingOverToReplacesItsText();

    void settingsRoundTrip();
    void yesNoValuesAreExact_data();
    void yesNoValuesAreExact();
    void closingUntickedRemovesThePassword();
    void legacyPasswordMovesIntoTheSecretStore();
    void legacyPasswordLeavesTheFileAtStart_data();
    void legacyPasswordLeavesTheFileAtStart();
    void storedSecretWinsOverLegacyPassword();
    void noSecretServiceSaysSoAndStoresNothing_data();
    void noSecretServiceSaysSoAndStoresNothing();
    void savedPasswordClosesTheWindowOnceStored();
    void closingBeforeThePasswordArrivesKeepsTheSavedOne();

    void sendOutcome_data();
    void sendOutcome();
    void unreachableMarketplace_data();
    void unreachableMarketplace();
    void oneClickSendsOneMessage();
    void bodyCarriesTheTypedFields();

    void newMailWindowAndExit();
    void windowsKeepTheirOwnRecipients();
    void keepWindowOnTop();
    void editMenuActsOnTheFocusedField();

private:
    // Ticks everything a send needs and clicks Send; returns the window's two transfers.
    void startSend(MailWindow *window);
    static QMessageBox *passwordNotSavedMessage();

    std::unique_ptr<MailWindowFixture> m_fixture;
};

QMessageBox *TestMailWindow::passwordNotSavedMessage()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("PasswordNotSaved") && widget->isVisible())
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

void TestMailWindow::init()
{
    if (!m_fixture)
        m_fixture = std::make_unique<MailWindowFixture>();
    else
        m_fixture->reset();
}

void TestMailWindow::cleanupTestCase()
{
    m_fixture.reset();
}

void TestMailWindow::controlsCarryTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("from") << "Label1"
                          << "Fro&m:"
                          << "";
    QTest::newRow("from box") << "txtFrom"
                              << ""
                              << "Enter your eBay user ID.";
    QTest::newRow("password") << "lblPassword"
                              << "&Password:"
                              << "";
    QTest::newRow("password box") << "txtPassword"
                                  << ""
                                  << "Enter your eBay password.";
    QTest::newRow("to") << "lblTo"
                        << "&To:"
                        << "";
    QTest::newRow("to box")
        << "txtTo"
        << ""
        << "Enter the eBay User ID of the person to whom you would like to send mail.";
    QTest::newRow("subject") << "lblSubject"
                             << "S&ubject:"
                             << "";
    QTest::newRow("subject box") << "txtSubject"
                                 << ""
                                 << "Enter the subject of your message.";
    QTest::newRow("message") << "lblMessage"
                             << "Messa&ge:"
                             << "";
    QTest::newRow("message box")
        << "txtMessage"
        << ""
        << "Enter yoru message here.  Do not use HTML.  Max length 2000 characters.";
    QTest::newRow("save password")
        << "chkSavePassword"
        << "Save Pass&word"
        << "Lookwell mail can remember your password so you do not have to type it each time "
           "you open this window.";
    QTest::newRow("bcc") << "chkCCSender"
                         << "&BCC to Sender"
                         << "Check this box if you would like a copy of your message sent to "
                            "your registered eBay email account.";
    QTest::newRow("send") << "cmdSend"
                          << "&Send"
                          << "Press to send your message through eBay";
    QTest::newRow("on top") << "chkStayOnTop"
                            << "&Keep Window on Top"
                            << "Check this box to keep Lookwell Mail on top of other windows on "
                               "your desktop.";
    QTest::newRow("status") << "txtStatus"
                            << ""
                            << "The status of the delivery of your message will appear here.";
    QTest::newRow("hint") << "lblMustBeConnected"
                          << "Enter eBay user IDs.  You must be connected to the Internet."
                          << "";
    QTest::newRow("new window") << "mnuFileNew"
                                << "&New Mail Window"
                                << "";
    QTest::newRow("exit") << "mnuFileExit"
                          << "E&xit"
                          << "";
    QTest::newRow("cut") << "mnuEditCut"
                         << "Cu&t"
                         << "";
    QTest::newRow("copy") << "mnuEditCopy"
                          << "&Copy"
                          << "";
    QTest::newRow("paste") << "mnuEditPaste"
                           << "&Paste"
                           << "";
}

void TestMailWindow::controlsCarryTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);

    MailWindow *window = m_fixture->open(QString());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Lookwell Mail"));
    if (auto *action = window->findChild<QAction *>(name)) {
        QCOMPARE(action->text(), caption);
        return;
    }
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->toolTip(), toolTip);
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestMailWindow::focusOnOpening_data()
{
    QTest::addColumn<QString>("storedFrom");
    QTest::addColumn<QString>("savedPassword");
    QTest::addColumn<QString>("legacyPassword");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("focused");

    QTest::newRow("no sender: designed order") << ""
                                               << "pw"
                                               << ""
                                               << "bob"
                                               << "txtFrom";
    QTest::newRow("no password") << "me"
                                 << ""
                                 << ""
                                 << "bob"
                                 << "txtPassword";
    QTest::newRow("empty user box") << "me"
                                    << "pw"
                                    << ""
                                    << ""
                                    << "txtTo";
    QTest::newRow("everything present") << "me"
                                        << "pw"
                                        << ""
                                        << "bob"
                                        << "txtSubject";
    QTest::newRow("legacy password counts") << "me"
                                            << ""
                                            << "old"
                                            << ""
                                            << "txtTo";
}

void TestMailWindow::focusOnOpening()
{
    QFETCH(QString, storedFrom);
    QFETCH(QString, savedPassword);
    QFETCH(QString, legacyPassword);
    QFETCH(QString, userId);
    QFETCH(QString, focused);

    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"), storedFrom);
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("Pass"), legacyPassword);
    if (!savedPassword.isEmpty())
        m_fixture->secrets().writeSecret(QStringLiteral("Mail/Password"), savedPassword);

    MailWindow *window = m_fixture->open(userId);
    QVERIFY(window);
    QCOMPARE(window->controls().fromEdit->text(), storedFrom);
    QCOMPARE(window->controls().toEdit->text(), userId);
    QCOMPARE(window->focusWidget()->objectName(), focused);
}

void TestMailWindow::rotatedTabOrderRunsThroughEveryField()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);

    QStringList order;
    QWidget *widget = window->controls().passwordEdit;
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(window))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != window->controls().passwordEdit && order.size() < 30);
    QCOMPARE(order,
             (QStringList{"txtPassword", "txtTo", "txtSubject", "txtMessage", "chkSavePassword",
                          "chkCCSender", "cmdSend", "chkStayOnTop", "txtFrom", "txtStatus"}));
    // Tab leaves the message field instead of typing into it.
    QVERIFY(window->controls().messageEdit->tabChangesFocus());
}

void TestMailWindow::editingFromClearsThePassword()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->secrets().writeSecret(QStringLiteral("Mail/Password"), QStringLiteral("saved"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QCOMPARE(window->controls().passwordEdit->text(), QStringLiteral("saved"));

    QTest::keyClick(window->controls().fromEdit, Qt::Key_End);
    QTest::keyClicks(window->controls().fromEdit, QStringLiteral("x"));
    QCOMPARE(window->controls().fromEdit->text(), QStringLiteral("mex"));
    QVERIFY(window->controls().passwordEdit->text().isEmpty());
}

void TestMailWindow::fromAndPasswordSelectAllOnFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("from") << "txtFrom";
    QTest::newRow("password") << "txtPassword";
}

void TestMailWindow::fromAndPasswordSelectAllOnFocus()
{
    QFETCH(QString, name);
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->secrets().writeSecret(QStringLiteral("Mail/Password"), QStringLiteral("saved"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    auto *edit = window->findChild<QLineEdit *>(name);
    edit->deselect();
    window->controls().subjectEdit->setFocus();
    // A mouse click is the way a plain line edit would not select everything.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
    QTRY_VERIFY(edit->hasSelectedText());
    QCOMPARE(edit->selectionStart(), 0);
    QCOMPARE(edit->selectionLength(), edit->text().size());
}

void TestMailWindow::draggingOverToReplacesItsText()
{
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QLineEdit *to = window->controls().toEdit;
    const QPoint inside(5, to->height() / 2);

    QMimeData noText;
    noText.setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02"));
    QDragEnterEvent ignored(inside, Qt::CopyAction, &noText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &ignored);
    QCOMPARE(to->text(), QStringLiteral("bob"));

    QMimeData entering;
    entering.setText(QStringLiteral("carol"));
    QDragEnterEvent enter(inside, Qt::CopyAction, &entering, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &enter);
    QCOMPARE(to->text(), QStringLiteral("carol"));

    QMimeData moving;
    moving.setText(QStringLiteral("dave"));
    QDragMoveEvent over(inside, Qt::CopyAction, &moving, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &over);
    QCOMPARE(to->text(), QStringLiteral("dave"));

    // The drop itself adds nothing to what the drag-over put there.
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &moving, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &drop);
    QCOMPARE(to->text(), QStringLiteral("dave"));
}

void TestMailWindow::settingsRoundTrip()
{
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    const QString password = QStringLiteral("s3cr&t=p\u00e4ss");
    QTest::keyClicks(window->controls().fromEdit, QStringLiteral("alice"));
    window->controls().passwordEdit->setText(password);
    window->controls().savePasswordBox->setChecked(true);
    window->controls().copyToSenderBox->setChecked(true);
    window->controls().subjectEdit->setText(QStringLiteral("not kept"));
    QPointer<MailWindow> closed(window);
    window->close();
    QTRY_VERIFY(!closed);

    SettingsStore &settings = m_fixture->settings();
    QCOMPARE(settings.read(QStringLiteral("Mail"), QStringLiteral("From")),
             QStringLiteral("alice"));
    QCOMPARE(settings.read(QStringLiteral("Mail"), QStringLiteral("SavePass")),
             QStringLiteral("YES"));
    QCOMPARE(settings.read(QStringLiteral("Mail"), QStringLiteral("BCC")), QStringLiteral("YES"));
    QCOMPARE(settings.read(QStringLiteral("Mail"), QStringLiteral("Pass")), QString());
    QTRY_COMPARE(m_fixture->secrets().secrets.values(), QStringList{password});
    QVERIFY(!m_fixture->settingsFileText().contains("p%E4ss"));
    QVERIFY(!m_fixture->settingsFileText().contains("s3cr"));

    MailWindow *next = m_fixture->open(QString());
    QVERIFY(next);
    QCOMPARE(next->controls().fromEdit->text(), QStringLiteral("alice"));
    QCOMPARE(next->controls().passwordEdit->text(), password);
    QVERIFY(next->controls().savePasswordBox->isChecked());
    QVERIFY(next->controls().copyToSenderBox->isChecked());
    QVERIFY(next->controls().subjectEdit->text().isEmpty());
    QVERIFY(next->statusText().isEmpty());
}

void TestMailWindow::yesNoValuesAreExact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("YES") << "YES" << true;
    QTest::newRow("lower case") << "yes" << false;
    QTest::newRow("NO") << "NO" << false;
    QTest::newRow("missing") << "" << false;
}

void TestMailWindow::yesNoValuesAreExact()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"), stored);
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("BCC"), stored);
    MailWindow *window = m_fixture->open(QString());
    QVERIFY(window);
    QCOMPARE(window->controls().savePasswordBox->isChecked(), ticked);
    QCOMPARE(window->controls().copyToSenderBox->isChecked(), ticked);
}

void TestMailWindow::closingUntickedRemovesThePassword()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"),
                                QStringLiteral("YES"));
    m_fixture->secrets().writeSecret(QStringLiteral("Mail/Password"), QStringLiteral("saved"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    window->controls().savePasswordBox->setChecked(false);
    window->close();

    QTRY_VERIFY(m_fixture->secrets().secrets.isEmpty());
    QCOMPARE(m_fixture->settings().read(QStringLiteral("Mail"), QStringLiteral("SavePass")),
             QStringLiteral("NO"));
    MailWindow *next = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(next);
    QVERIFY(next->controls().passwordEdit->text().isEmpty());
}

void TestMailWindow::legacyPasswordMovesIntoTheSecretStore()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("Pass"),
                                QStringLiteral("oldpass"));
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"),
                                QStringLiteral("YES"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QCOMPARE(window->controls().passwordEdit->text(), QStringLiteral("oldpass"));
    window->close();

    QTRY_COMPARE(m_fixture->secrets().secrets.values(), QStringList{QStringLiteral("oldpass")});
    QCOMPARE(m_fixture->settings().read(QStringLiteral("Mail"), QStringLiteral("Pass")), QString());
    QVERIFY(!m_fixture->settingsFileText().contains("oldpass"));
}

void TestMailWindow::legacyPasswordLeavesTheFileAtStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<QString>("kept");

    const SecretStore::Status works = SecretStore::Status::Ok;
    QTest::newRow("into an empty store") << QString() << works << "oldpass";
    QTest::newRow("the store's own is newer") << "newpass" << works << "newpass";
    // Kept nowhere: the user types it again.
    QTest::newRow("no secret service") << QString() << SecretStore::Status::Unavailable << "";
    QTest::newRow("keyring refuses") << QString() << SecretStore::Status::Failed << "";
}

void TestMailWindow::legacyPasswordLeavesTheFileAtStart()
{
    QFETCH(QString, stored);
    QFETCH(SecretStore::Status, failure);
    QFETCH(QString, kept);

    SettingsStore &settings = m_fixture->settings();
    settings.write(QStringLiteral("Mail"), QStringLiteral("From"), QStringLiteral("me"));
    settings.write(QStringLiteral("Mail"), QStringLiteral("Pass"), QStringLiteral("oldpass"));
    settings.sync();
    if (!stored.isEmpty())
        m_fixture->secrets().secrets.insert(QStringLiteral("Mail/Password"), stored);
    m_fixture->secrets().setFailure(failure);
    QSignalSpy answers(&m_fixture->secrets(), &SecretStore::finished);

    MailSettings::moveLegacyPassword(&settings, &m_fixture->secrets());
    // Gone from the file before the store has even answered.
    QVERIFY(!m_fixture->settingsFileText().contains("oldpass"));
    QCOMPARE(settings.read(QStringLiteral("Mail"), QStringLiteral("From")), QStringLiteral("me"));

    // A write, when there is one, follows the read's answer at once.
    const bool moved = kept == QLatin1String("oldpass");
    QTRY_COMPARE(answers.size(), moved ? 2 : 1);
    QCOMPARE(m_fixture->secrets().calls().size(), moved ? 2 : 1);
    QCOMPARE(m_fixture->secrets().secrets.value(QStringLiteral("Mail/Password")), kept);
    QVERIFY(!m_fixture->settingsFileText().contains("oldpass"));
}

void TestMailWindow::storedSecretWinsOverLegacyPassword()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("Pass"),
                                QStringLiteral("oldpass"));
    m_fixture->secrets().writeSecret(QStringLiteral("Mail/Password"), QStringLiteral("newpass"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QCOMPARE(window->controls().passwordEdit->text(), QStringLiteral("newpass"));
}

void TestMailWindow::noSecretServiceSaysSoAndStoresNothing_data()
{
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no service") << SecretStore::Status::Unavailable << "no secret service";
    QTest::newRow("refused") << SecretStore::Status::Failed << "refused";
    QTest::newRow("prompt cancelled") << SecretStore::Status::Cancelled << "cancelled";
}

void TestMailWindow::noSecretServiceSaysSoAndStoresNothing()
{
    QFETCH(SecretStore::Status, failure);
    QFETCH(QString, reason);
    m_fixture->secrets().setFailure(failure);
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"),
                                QStringLiteral("YES"));
    QPointer<MailWindow> window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    const QString status = window->statusText();
    QVERIFY2(status.contains(reason, Qt::CaseInsensitive) && !status.contains(QLatin1Char('\n')),
             qPrintable(status));

    QTest::keyClicks(window->controls().fromEdit, QStringLiteral("me"));
    QTest::keyClicks(window->controls().passwordEdit, QStringLiteral("typedpass"));
    m_fixture->secrets().setHolding(true);
    window->close();
    QVERIFY(m_fixture->secrets().secrets.isEmpty());
    QVERIFY(!m_fixture->settingsFileText().contains("typedpass"));
    QCOMPARE(m_fixture->settings().read(QStringLiteral("Mail"), QStringLiteral("From")),
             QStringLiteral("me"));

    // The password typed is lost: the user hears of it in the mail window, which waits for
    // the store's answer (a keyring may prompt first) and tells nothing before it.
    QTest::qWait(50);
    QVERIFY(window && window->isVisible());
    QVERIFY(!passwordNotSavedMessage());
    m_fixture->secrets().release();
    QMessageBox *told = nullptr;
    QTRY_VERIFY((told = passwordNotSavedMessage()));
    QCOMPARE(told->parentWidget(), window.data());
    QVERIFY2(told->text().contains(reason) && !told->text().contains(QLatin1Char('\n')),
             qPrintable(told->text()));
    QVERIFY2(window->statusText().contains(QLatin1String("not saved")),
             qPrintable(window->statusText()));
    told->close();
    QTRY_VERIFY(!passwordNotSavedMessage());
    // Told once: the next close closes.
    window->close();
    QTRY_VERIFY(!window);
    QVERIFY(!passwordNotSavedMessage());
}

void TestMailWindow::savedPasswordClosesTheWindowOnceStored()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"),
                                QStringLiteral("YES"));
    QPointer<MailWindow> window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    window->controls().fromEdit->setText(QStringLiteral("me"));
    window->controls().passwordEdit->setText(QStringLiteral("typedpass"));
    m_fixture->secrets().setHolding(true);
    window->close();
    QTest::qWait(50);
    QVERIFY(window && window->isVisible());
    m_fixture->secrets().release();
    QTRY_VERIFY(!window);
    QCOMPARE(m_fixture->secrets().secrets.value(QStringLiteral("Mail/Password")),
             QStringLiteral("typedpass"));
    QVERIFY(!passwordNotSavedMessage());
}

void TestMailWindow::closingBeforeThePasswordArrivesKeepsTheSavedOne()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("SavePass"),
                                QStringLiteral("YES"));
    m_fixture->secrets().secrets.insert(QStringLiteral("Mail/Password"), QStringLiteral("saved"));
    m_fixture->secrets().setHolding(true);

    QPointer<MailWindow> window = new MailWindow(m_fixture->services());
    window->showForUser(QStringLiteral("bob"));
    QVERIFY(!window->isLoaded());
    window->close();
    m_fixture->secrets().release();
    QTRY_VERIFY(!window);

    QCOMPARE(m_fixture->secrets().calls().size(), 1); // the read only
    QCOMPARE(m_fixture->secrets().secrets.value(QStringLiteral("Mail/Password")),
             QStringLiteral("saved"));
}

void TestMailWindow::startSend(MailWindow *window)
{
    window->controls().fromEdit->setText(QStringLiteral("alice"));
    window->controls().passwordEdit->setText(QStringLiteral("sandbox-pass"));
    window->controls().subjectEdit->setText(QStringLiteral("Hi"));
    window->controls().messageEdit->setPlainText(QStringLiteral("Hello"));
    QTest::mouseClick(window->controls().sendButton, Qt::LeftButton);
}

void TestMailWindow::sendOutcome_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("outcome");
    // What the form request's transfer says about its failure.
    QTest::addColumn<QString>("reason");

    const QString sent = QStringLiteral("Your email has been sent to b&b\r\n");
    const QString notSent =
        QStringLiteral("Message to b&b was not sent sucessfully. Check the User ID.\r\n");
    QTest::newRow("sent") << "<p>Your email has been sent to b&amp;b</p>" << true << sent
                          << QString();
    QTest::newRow("both texts") << "2000 characters ... Your email has been sent to" << true << sent
                                << QString();
    QTest::newRow("text length")
        << "must be between 1 and 2000 characters" << true
        << "Error in your message to b&b. Text must be between 1 and 2000 characters.\r\n"
        << QString();
    QTest::newRow("refused") << "Your message was not sent" << true << notSent << QString();
    QTest::newRow("success text too far") << QString(answerReadLimit, QLatin1Char(' ')) +
                                                 QStringLiteral("Your email has been sent to")
                                          << true << notSent << QString();
    QTest::newRow("post failed") << "" << false << notSent << QString();
    QTest::newRow("post sent on to another host")
        << "" << false << notSent + redirectRefused + QStringLiteral("\r\n") << redirectRefused;
}

void TestMailWindow::sendOutcome()
{
    QFETCH(QString, answer);
    QFETCH(bool, answered);
    QFETCH(QString, outcome);
    QFETCH(QString, reason);

    MailWindow *window = m_fixture->open(QStringLiteral("b&b"));
    QVERIFY(window);
    QSignalSpy finished(window, &MailWindow::sendFinished);
    startSend(window);
    QVERIFY(!window->controls().sendButton->isEnabled());

    FakeTransfer *check = MailWindowFixture::checkTransfer(window);
    FakeTransfer *post = MailWindowFixture::sendTransfer(window);
    QCOMPARE(check->executeCalls().size(), 1);
    QCOMPARE(check->lastCall().url, checkPage);
    QCOMPARE(check->requestTimeout(), 8);
    QCOMPARE(window->statusText(), connecting);

    check->respond(QStringLiteral("HTTP/1.1 200 OK"), {}, QByteArray("<html>search</html>"));
    QTRY_COMPARE(post->executeCalls().size(), 1);
    QCOMPARE(post->lastCall().url, contactForm);
    QCOMPARE(post->lastCall().operation, QStringLiteral("POST"));
    QVERIFY(post->lastCall().requestHeaders.isEmpty());
    // The window never waits without end for the form's answer, nor takes one without end.
    QVERIFY(post->requestTimeout() > 0);
    QVERIFY(post->requestDeadline() > 0);
    QVERIFY(post->answerLimit() > 0);
    QVERIFY(!window->controls().sendButton->isEnabled());
    QCOMPARE(window->statusText(), connecting + QStringLiteral("Connected.\r\n"));

    if (answered)
        post->respond(QStringLiteral("HTTP/1.1 200 OK"), {}, answer.toUtf8());
    else
        post->fail(reason);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(window->statusText(),
             connecting + QStringLiteral("Connected.\r\n") + outcome + QStringLiteral("Finished."));
    QVERIFY(window->controls().sendButton->isEnabled());
    if (answered)
        QCOMPARE(post->chunkRequests(), QList<int>{answerReadLimit});
    QCOMPARE(window->controls().statusBox->textCursor().position(),
             window->controls().statusBox->toPlainText().size());
    // Everything typed stays for another try.
    QCOMPARE(window->controls().toEdit->text(), QStringLiteral("b&b"));
    QCOMPARE(window->controls().passwordEdit->text(), QStringLiteral("sandbox-pass"));
    QCOMPARE(window->controls().messageEdit->toPlainText(), QStringLiteral("Hello"));
}

void TestMailWindow::unreachableMarketplace_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");

    const QString unable =
        QStringLiteral("Unable to Connect.  Are you online?  If so, eBay may be down.\r\n");
    QTest::newRow("no answer") << QString() << unable;
    QTest::newRow("check sent on to another host")
        << redirectRefused << unable + redirectRefused + QStringLiteral("\r\n");
}

void TestMailWindow::unreachableMarketplace()
{
    QFETCH(QString, reason);
    QFETCH(QString, shown);

    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QSignalSpy finished(window, &MailWindow::sendFinished);
    startSend(window);
    MailWindowFixture::checkTransfer(window)->fail(reason);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(window->statusText(), connecting + shown);
    QVERIFY(window->controls().sendButton->isEnabled());
    QVERIFY(MailWindowFixture::sendTransfer(window)->executeCalls().isEmpty());
    QCOMPARE(window->controls().subjectEdit->text(), QStringLiteral("Hi"));
}

void TestMailWindow::oneClickSendsOneMessage()
{
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    startSend(window);
    FakeTransfer *check = MailWindowFixture::checkTransfer(window);
    check->emitState(Transfer::ResponseReceived);
    check->emitState(Transfer::ResponseReceived);
    check->emitState(Transfer::Error);
    QCOMPARE(MailWindowFixture::sendTransfer(window)->executeCalls().size(), 1);
    QVERIFY(!window->controls().sendButton->isEnabled());
    QVERIFY(!window->statusText().contains(QLatin1String("Unable")));
}

void TestMailWindow::bodyCarriesTheTypedFields()
{
    MailWindow *window = m_fixture->open(QStringLiteral("to&x=1"));
    QVERIFY(window);
    const MailControls &c = window->controls();
    QTest::keyClicks(c.fromEdit, QStringLiteral("al ice"));
    QTest::keyClicks(c.passwordEdit, QStringLiteral("p+w%"));
    c.subjectEdit->setText(QStringLiteral("\u00fcber"));
    c.messageEdit->setFocus();
    QTest::keyClicks(c.messageEdit, QStringLiteral("a"));
    QTest::keyClick(c.messageEdit, Qt::Key_Return);
    QTest::keyClicks(c.messageEdit, QStringLiteral("b"));
    c.copyToSenderBox->setChecked(true);
    QTest::mouseClick(c.sendButton, Qt::LeftButton);
    MailWindowFixture::checkTransfer(window)->respond(QStringLiteral("HTTP/1.1 200 OK"));

    FakeTransfer *post = MailWindowFixture::sendTransfer(window);
    QTRY_COMPARE(post->executeCalls().size(), 1);
    QCOMPARE(post->lastCall().data,
             QByteArray("MfcISAPICommand=HandleContacteBayMember&requested=to%26x%3D1"
                        "&requestor=al%20ice&reqpass=p%2Bw%25&sendcopy=YES&subject=%FCber"
                        "&message=a%0D%0Ab"));
}

void TestMailWindow::newMailWindowAndExit()
{
    m_fixture->settings().write(QStringLiteral("Mail"), QStringLiteral("From"),
                                QStringLiteral("me"));
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    window->controls().fileNew->trigger();

    MailWindow *other = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *mail = qobject_cast<MailWindow *>(widget); mail && mail != window)
            other = mail;
    }
    QVERIFY(other);
    QTRY_VERIFY(other->isLoaded());
    QVERIFY(other->isVisible());
    QVERIFY(other->controls().toEdit->text().isEmpty());
    QCOMPARE(other->controls().fromEdit->text(), QStringLiteral("me"));

    QPointer<MailWindow> exited(other);
    other->controls().fromEdit->setText(QStringLiteral("changed"));
    other->controls().fileExit->trigger();
    QTRY_VERIFY(!exited);
    QCOMPARE(m_fixture->settings().read(QStringLiteral("Mail"), QStringLiteral("From")),
             QStringLiteral("changed"));
    QVERIFY(window->isVisible());
}

void TestMailWindow::windowsKeepTheirOwnRecipients()
{
    MailWindow *first = m_fixture->open(QStringLiteral("bob"));
    MailWindow *second = m_fixture->open(QStringLiteral("carol"));
    QVERIFY(first && second);
    QCOMPARE(first->controls().toEdit->text(), QStringLiteral("bob"));
    QCOMPARE(second->controls().toEdit->text(), QStringLiteral("carol"));
    QVERIFY(MailWindowFixture::checkTransfer(first) != MailWindowFixture::checkTransfer(second));
}

void TestMailWindow::keepWindowOnTop()
{
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    QVERIFY(!window->controls().stayOnTopBox->isChecked());
    const QSize size = window->size();
    window->controls().stayOnTopBox->setChecked(true);
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), size);
    window->controls().stayOnTopBox->setChecked(false);
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(window->isVisible());
}

void TestMailWindow::editMenuActsOnTheFocusedField()
{
    MailWindow *window = m_fixture->open(QStringLiteral("bob"));
    QVERIFY(window);
    const MailControls &c = window->controls();
    c.subjectEdit->setText(QStringLiteral("copied"));
    c.subjectEdit->setFocus();
    c.subjectEdit->selectAll();
    c.editCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copied"));

    c.toEdit->setFocus();
    c.toEdit->selectAll();
    c.editPaste->trigger();
    QCOMPARE(c.toEdit->text(), QStringLiteral("copied"));

    c.toEdit->selectAll();
    c.editCut->trigger();
    QVERIFY(c.toEdit->text().isEmpty());

    // The password never reaches the clipboard.
    c.passwordEdit->setText(QStringLiteral("hidden"));
    c.passwordEdit->setFocus();
    c.passwordEdit->selectAll();
    c.editCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copied"));
}

QTEST_MAIN(TestMailWindow)
#include "tst_mailwindow.moc"
