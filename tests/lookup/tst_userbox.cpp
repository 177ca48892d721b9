#include "BrowserTab.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "UserIdBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

// Completion of the user-ID box from its list, key by key, and text dropped onto it.
class TestUserBox final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completion_data();
    void completion();
    void onlyAPickFromTheListLooksUp();
    void droppedTextReplacesTheBoxText_data();
    void droppedTextReplacesTheBoxText();
};

namespace {
// Types keys into the box as the keyboard does, press and release each; "\b" stands for
// Backspace, "\x7f" for Delete.
void typeKeys(QComboBox *box, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (key == QChar(0x7f))
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, QString(key));
    }
}
} // namespace

void TestUserBox::completion_data()
{
    QTest::addColumn<QStringList>("lookedUp");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    const QStringList alice{QStringLiteral("Alice")};
    QTest::newRow("first letter, typed case kept") << alice << "a"
                                                   << "alice"
                                                   << "lice";
    QTest::newRow("next letter replaces the tail") << alice << "al"
                                                   << "alice"
                                                   << "ice";
    QTest::newRow("upper case typed") << alice << "AL"
                                      << "ALice"
                                      << "ice";
    QTest::newRow("whole ID typed") << alice << "alice"
                                    << "alice"
                                    << "";
    QTest::newRow("no match") << alice << "b"
                              << "b"
                              << "";
    QTest::newRow("typed past the match") << alice << "alicex"
                                          << "alicex"
                                          << "";
    // Backspace removes the selected tail and the change completes it again; after its
    // release the next letter is left alone, the one after completes again.
    QTest::newRow("backspace brings the completion back") << alice << "a\b"
                                                          << "alice"
                                                          << "lice";
    QTest::newRow("letter after backspace not completed") << alice << "a\bl"
                                                          << "al"
                                                          << "";
    QTest::newRow("second letter after backspace completes") << alice << "a\bli"
                                                             << "alice"
                                                             << "ce";
    QTest::newRow("delete suppresses as well") << alice << "a\x7fl"
                                               << "al"
                                               << "";
    QTest::newRow("first list item wins") << QStringList{"Bobby", "Bob"} << "b"
                                          << "bobby"
                                          << "obby";
    QTest::newRow("empty list") << QStringList{} << "a"
                                << "a"
                                << "";
}

void TestUserBox::completion()
{
    QFETCH(QStringList, lookedUp);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.lookUp(lookedUp);
    QComboBox *box = window.topBand().userIdBox;
    QLineEdit *edit = box->lineEdit();
    box->setFocus();

    typeKeys(box, keys);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), selected);
}

void TestUserBox::onlyAPickFromTheListLooksUp()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    f.lookUp({QStringLiteral("first"), QStringLiteral("second")});
    QComboBox *box = window.topBand().userIdBox;
    f.clearCalls();

    // Leaving the box with a listed ID in it looks nothing up.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("second"));
    window.tabs().tab(HomeTab)->addressEdit()->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());

    // Choosing an item of the list does.
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    const QModelIndex first = box->model()->index(0, 0);
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {},
                      box->view()->visualRect(first).center());
    QTRY_COMPARE(f.browser(SellerTab)->navigations().size(), 1);
    QVERIFY(
        f.browser(SellerTab)->navigations().constFirst().contains(QLatin1String("userid=first")));
}

void TestUserBox::droppedTextReplacesTheBoxText_data()
{
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain text") << true << "dropped_user";
    QTest::newRow("no text") << false << "before";
}

void TestUserBox::droppedTextReplacesTheBoxText()
{
    QFETCH(bool, withText);
    QFETCH(QString, text);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QComboBox *box = window.topBand().userIdBox;
    box->setEditText(QStringLiteral("before"));
    f.clearCalls();

    QMimeData data;
    if (withText)
        data.setText(QStringLiteral("dropped_user"));
    else
        data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    window.findChild<UserIdBox *>(QString(), Qt::FindDirectChildrenOnly)->onDropped(&data);

    QCOMPARE(box->currentText(), text);
    QVERIFY(window.menus().toolsCheck->isEnabled());
    // A drop never starts a lookup.
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
}

QTEST_MAIN(TestUserBox)
#include "tst_userbox.moc"
