#include "BrowserTab.h"
#include "CompactWindow.h"
#include "Favorites.h"
#include "FavoritesStorage.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "WindowParts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

// The member chosen from a list, or handed over by another window, is the member looked up,
// also when an earlier ID begins with the chosen one; the wheel chooses nothing.
class TestPickedMember final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenIdIsLookedUpExactly_data();
    void chosenIdIsLookedUpExactly();
    void wheelOverTheBoxLooksNothingUp_data();
    void wheelOverTheBoxLooksNothingUp();
};

namespace {

// Picks the item with this text from the box's open list with the mouse.
void pickFromList(QComboBox *box, const QString &userId)
{
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    const int row = box->findText(userId, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY(row >= 0);
    const QModelIndex item = box->model()->index(row, 0);
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {},
                      box->view()->visualRect(item).center());
}

void sendWheel(QWidget *target)
{
    const QPointF at = QPointF(target->rect().center());
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}
} // namespace

void TestPickedMember::chosenIdIsLookedUpExactly_data()
{
    QTest::addColumn<QStringList>("lookedUp");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");

    // The longer ID comes first in the list, so the prefix search finds it first.
    const QList<QStringList> lists = {{QStringLiteral("Bobby"), QStringLiteral("Bob")},
                                      {QStringLiteral("alice"), QStringLiteral("Al")},
                                      {QStringLiteral("x1"), QStringLiteral("x")}};
    for (const char *path : {"list pick", "favorites pick", "compact window"}) {
        for (const QStringList &list : lists) {
            QTest::addRow("%s, %s in %s", path, qPrintable(list.constLast()),
                          qPrintable(list.join(QLatin1Char('/'))))
                << list << list.constLast() << QString::fromLatin1(path);
        }
    }
}

void TestPickedMember::chosenIdIsLookedUpExactly()
{
    QFETCH(QStringList, lookedUp);
    QFETCH(QString, chosen);
    QFETCH(QString, path);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    f.lookUp(lookedUp);
    for (const QString &userId : lookedUp)
        part<FavoritesStorage>(window).favorites().add(userId);
    f.clearCalls();

    if (path == QLatin1String("list pick")) {
        pickFromList(window.topBand().userIdBox, chosen);
    } else if (path == QLatin1String("favorites pick")) {
        ModalAnswerer answerer([chosen](QWidget *favorites) {
            auto *list = favorites->findChild<QListWidget *>(QStringLiteral("lstFavorites"));
            const QList<QListWidgetItem *> items = list->findItems(chosen, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            list->setCurrentItem(items.constFirst());
            ModalAnswerer::clickButton(favorites, QStringLiteral("cmdGetInfo"));
        });
        answerer.arm();
        window.menus().favoritesOrganize->trigger();
        QVERIFY(answerer.answered());
    } else {
        window.menus().toolsToolbar->trigger();
        QPointer<CompactWindow> compact = findPart<CompactWindow>(window);
        QVERIFY(compact);
        pickFromList(compact->userIdBox(), chosen);
        QCOMPARE(compact->userIdBox()->currentText(), chosen);
        compact->lookUp();
        QTRY_VERIFY(!compact);
    }

    QCOMPARE(window.topBand().userIdBox->currentText(), chosen);
    const QStringList seller = f.browser(SellerTab)->navigations();
    QCOMPARE(seller.size(), 1);
    const QString userIdField = QLatin1String("&userid=") + chosen + QLatin1Char('&');
    QVERIFY2(seller.constFirst().contains(userIdField), qPrintable(seller.constFirst()));
}

void TestPickedMember::wheelOverTheBoxLooksNothingUp_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("compact");

    QTest::newRow("main window, box focused") << true << false;
    QTest::newRow("main window, box not focused") << false << false;
    QTest::newRow("compact window, box focused") << true << true;
    QTest::newRow("compact window, box not focused") << false << true;
}

void TestPickedMember::wheelOverTheBoxLooksNothingUp()
{
    QFETCH(bool, focused);
    QFETCH(bool, compact);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    f.lookUp({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    window.topBand().userIdBox->setEditText(QStringLiteral("second"));
    QComboBox *box = window.topBand().userIdBox;
    if (compact) {
        window.menus().toolsToolbar->trigger();
        box = findPart<CompactWindow>(window)->userIdBox();
        box->setEditText(QStringLiteral("second"));
    }
    f.clearCalls();
    if (focused)
        box->setFocus();
    else
        window.tabs().tab(HomeTab)->addressEdit()->setFocus();

    const QString before = box->currentText();
    for (int notch = 0; notch < 3; ++notch) {
        sendWheel(box);
        sendWheel(box->lineEdit());
    }
    QCoreApplication::processEvents();

    QCOMPARE(box->currentText(), before);
    for (int tab = 0; tab < TabCount; ++tab)
        QVERIFY(f.browser(tab)->calls.isEmpty());
}

QTEST_MAIN(TestPickedMember)
#include "tst_pickedmember.moc"
