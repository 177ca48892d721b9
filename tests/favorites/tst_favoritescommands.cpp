#include "CheckedUserIds.h"
#include "FavoriteAddedDialog.h"
#include "Favorites.h"
#include "FavoritesCommands.h"
#include "FavoritesStorage.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "WindowParts.h"

#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

// The main window's add-to-favorites and view-favorites commands, on a window with fakes.
class TestFavoritesCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addToFavorites_data();
    void addToFavorites();
    void doNotShowChoiceLasts_data();
    void doNotShowChoiceLasts();
    void eachAddGetsItsOwnConfirmation();
    void viewFavorites_data();
    void viewFavorites();
};

namespace {
const QString mainSection = QStringLiteral("Main");
const QString remindKey = QStringLiteral("RemindAboutAddUserID");
const QString confirmKey = QStringLiteral("AddUserIDRemind");

QStringList favoritesOf(const Favorites &favorites)
{
    QStringList ids;
    for (const Favorite &favorite : favorites)
        ids.append(favorite.userId());
    return ids;
}

FavoritesCommands *commandsFor(MainWindow &window, SettingsStore &settings)
{
    return new FavoritesCommands(
        *window.topBand().userIdBox,
        [&window]() -> Favorites & { return part<FavoritesStorage>(window).favorites(); }, settings,
        [&window] { part<LookupFlow>(window).lookUp(); }, &window);
}

QList<FavoriteAddedDialog *> openConfirmations()
{
    QList<FavoriteAddedDialog *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<FavoriteAddedDialog *>(widget);
        if (dialog && dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

void closeConfirmations()
{
    for (FavoriteAddedDialog *dialog : openConfirmations())
        dialog->close();
}

// Answers the next modal window with OK, ticking its check box first when asked to.
struct ModalRecord
{
    QString name;
    QString caption;
    QString message;
};

std::unique_ptr<ModalAnswerer> answerWithOK(ModalRecord &record, bool tick = false,
                                            bool closeBox = false)
{
    auto answerer = std::make_unique<ModalAnswerer>([&record, tick, closeBox](QWidget *modal) {
        record.name = modal->objectName();
        record.caption = modal->windowTitle();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("FMustAddFavorite")))
            record.message = label->text();
        if (tick)
            modal->findChild<QCheckBox *>()->setChecked(true);
        if (closeBox)
            modal->close();
        else
            ModalAnswerer::clickButton(modal, QStringLiteral("cmdOK"));
    });
    answerer->arm();
    return answerer;
}
} // namespace

void TestFavoritesCommands::addToFavorites_data()
{
    QTest::addColumn<QStringList>("favorites");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("remindSetting");
    QTest::addColumn<QString>("confirmSetting");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("dialog");

    const QStringList bob{QStringLiteral("bob")};
    QTest::newRow("new ID goes to the end")
        << QStringList{QStringLiteral("zed")} << "alice"
        << ""
        << "" << QStringList{QStringLiteral("zed"), QStringLiteral("alice")} << "FUserAdded";
    QTest::newRow("exact-case duplicate: silently nothing") << bob << "bob"
                                                            << ""
                                                            << "" << bob << "";
    QTest::newRow("case-different ID is added")
        << bob << "Bob"
        << ""
        << "" << QStringList{QStringLiteral("bob"), QStringLiteral("Bob")} << "FUserAdded";
    QTest::newRow("spaces kept") << bob << " bob "
                                 << ""
                                 << ""
                                 << QStringList{QStringLiteral("bob"), QStringLiteral(" bob ")}
                                 << "FUserAdded";
    QTest::newRow("markup shown as typed")
        << QStringList() << "<b>x</b>"
        << ""
        << "" << QStringList{QStringLiteral("<b>x</b>")} << "FUserAdded";
    QTest::newRow("confirmation turned off")
        << bob << "carol"
        << ""
        << "N" << QStringList{QStringLiteral("bob"), QStringLiteral("carol")} << "";
    QTest::newRow("empty box reminds") << bob << ""
                                       << ""
                                       << "" << bob << "FMustAddFavorite";
    QTest::newRow("empty box, reminder turned off") << bob << ""
                                                    << "N"
                                                    << "" << bob << "";
    QTest::newRow("blanks only remind as an empty box") << bob << " \t\u00a0 "
                                                        << ""
                                                        << "" << bob << "FMustAddFavorite";
    QTest::newRow("only exactly N turns it off") << bob << ""
                                                 << "n"
                                                 << "" << bob << "FMustAddFavorite";
}

void TestFavoritesCommands::addToFavorites()
{
    QFETCH(QStringList, favorites);
    QFETCH(QString, typed);
    QFETCH(QString, remindSetting);
    QFETCH(QString, confirmSetting);
    QFETCH(QStringList, after);
    QFETCH(QString, dialog);

    MainWindowFixture f;
    f.settings->write(mainSection, remindKey, remindSetting);
    f.settings->write(mainSection, confirmKey, confirmSetting);
    MainWindow &window = f.create();
    for (const QString &id : favorites)
        part<FavoritesStorage>(window).favorites().add(id);
    window.topBand().userIdBox->setEditText(typed);
    FavoritesCommands *commands = commandsFor(window, *f.settings);

    ModalRecord modal;
    const auto answerer = answerWithOK(modal);
    commands->addToFavorites();

    QCOMPARE(favoritesOf(part<FavoritesStorage>(window).favorites()), after);
    // The confirmation stays open while the user works on; the reminder is modal.
    const QList<FavoriteAddedDialog *> confirmations = openConfirmations();
    QString shown = modal.name;
    if (dialog == QLatin1String("FUserAdded"))
        QVERIFY2(!confirmations.isEmpty(), "the confirmation must not block the window");
    if (!confirmations.isEmpty()) {
        QVERIFY(modal.name.isEmpty());
        QCOMPARE(confirmations.size(), 1);
        FavoriteAddedDialog *confirmation = confirmations.constFirst();
        QVERIFY(!confirmation->isModal());
        QCOMPARE(confirmation->windowTitle(),
                 QStringLiteral("You have added a name to your favorites."));
        auto *user = confirmation->findChild<QLabel *>(QStringLiteral("lblUser"));
        QCOMPARE(user->text(), typed);
        QCOMPARE(user->textFormat(), Qt::PlainText);
        shown = confirmation->objectName();
        closeConfirmations();
    }
    QCOMPARE(shown, dialog);
    if (dialog == QLatin1String("FMustAddFavorite")) {
        QCOMPARE(modal.caption, QStringLiteral("Specify a user to add to your favorites list."));
        QVERIFY(modal.message.contains(QLatin1String("favorites list.  You must specify")));
    }
    // Nothing here turns a dialog off.
    QCOMPARE(f.settings->read(mainSection, remindKey), remindSetting);
    QCOMPARE(f.settings->read(mainSection, confirmKey), confirmSetting);
}

void TestFavoritesCommands::doNotShowChoiceLasts_data()
{
    QTest::addColumn<bool>("reminder");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("closeBox");

    for (bool reminder : {true, false}) {
        const char *name = reminder ? "reminder" : "confirmation";
        QTest::addRow("%s, ticked, OK", name) << reminder << true << false;
        QTest::addRow("%s, ticked, close box", name) << reminder << true << true;
        QTest::addRow("%s, left, OK", name) << reminder << false << false;
        QTest::addRow("%s, left, close box", name) << reminder << false << true;
    }
}

void TestFavoritesCommands::doNotShowChoiceLasts()
{
    QFETCH(bool, reminder);
    QFETCH(bool, tick);
    QFETCH(bool, closeBox);
    const QString key = reminder ? remindKey : confirmKey;

    MainWindowFixture f;
    MainWindow &window = f.create();
    QComboBox *box = window.topBand().userIdBox;
    FavoritesCommands *commands = commandsFor(window, *f.settings);

    // Answers one add: the modal reminder or the modeless confirmation. Returns whether a
    // dialog came.
    const auto addAndAnswer = [&](const QString &typed) {
        box->setEditText(typed);
        ModalRecord modal;
        const auto answerer = answerWithOK(modal, tick, closeBox);
        commands->addToFavorites();
        if (reminder)
            return answerer->answered();
        const QList<FavoriteAddedDialog *> confirmations = openConfirmations();
        if (confirmations.isEmpty())
            return false;
        FavoriteAddedDialog *confirmation = confirmations.constFirst();
        if (tick)
            confirmation->findChild<QCheckBox *>(QStringLiteral("chkDoNotPrompt"))
                ->setChecked(true);
        if (closeBox)
            confirmation->close();
        else
            ModalAnswerer::clickButton(confirmation, QStringLiteral("cmdOK"));
        return true;
    };

    QVERIFY(addAndAnswer(reminder ? QString() : QStringLiteral("alice")));
    QVERIFY(openConfirmations().isEmpty());
    const QString stored = tick ? QStringLiteral("N") : QString();
    QCOMPARE(f.settings->read(mainSection, key), stored);
    f.settings->sync();
    QCOMPARE(SettingsStore(f.settings->fileName()).read(mainSection, key), stored);

    QCOMPARE(addAndAnswer(reminder ? QString() : QStringLiteral("bob")), !tick);
    closeConfirmations();
}

void TestFavoritesCommands::eachAddGetsItsOwnConfirmation()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    FavoritesCommands *commands = commandsFor(window, *f.settings);

    for (const QString &id : {QStringLiteral("alice"), QStringLiteral("bob")}) {
        window.topBand().userIdBox->setEditText(id);
        commands->addToFavorites();
    }
    QStringList shown;
    for (FavoriteAddedDialog *confirmation : openConfirmations())
        shown.append(confirmation->findChild<QLabel *>(QStringLiteral("lblUser"))->text());
    shown.sort();
    QCOMPARE(shown, QStringList({QStringLiteral("alice"), QStringLiteral("bob")}));
    closeConfirmations();
    QTRY_VERIFY(window.findChildren<FavoriteAddedDialog *>().isEmpty());
}

void TestFavoritesCommands::viewFavorites_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("double click alice looks her up") << true;
    QTest::newRow("Close changes nothing but the order") << false;
}

void TestFavoritesCommands::viewFavorites()
{
    QFETCH(bool, pick);

    MainWindowFixture f;
    {
        QFile file(f.folder.filePath(QStringLiteral("Favorites.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("carol\r\nalice\r\nBob\r\n");
    }
    MainWindow &window = f.create();
    QComboBox *box = window.topBand().userIdBox;
    box->setEditText(QStringLiteral("zed"));
    f.finishAllLoads();
    f.clearCalls();
    FavoritesCommands *commands = commandsFor(window, *f.settings);

    ModalAnswerer answerer([pick](QWidget *favorites) {
        QCOMPARE(favorites->objectName(), QStringLiteral("FFavorites"));
        auto *list = favorites->findChild<QListWidget *>(QStringLiteral("lstFavorites"));
        if (!pick) {
            ModalAnswerer::clickButton(favorites, QStringLiteral("cmdClose"));
            return;
        }
        QListWidgetItem *alice =
            list->findItems(QStringLiteral("alice"), Qt::MatchExactly).value(0);
        QVERIFY(alice);
        const QPoint at = list->visualItemRect(alice).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    answerer.arm();
    commands->viewFavorites();
    QVERIFY(answerer.answered());

    const QStringList sorted{QStringLiteral("alice"), QStringLiteral("Bob"),
                             QStringLiteral("carol")};
    QCOMPARE(favoritesOf(part<FavoritesStorage>(window).favorites()), sorted);
    if (pick) {
        QCOMPARE(box->currentText(), QStringLiteral("alice"));
        QCOMPARE(part<CheckedUserIds>(window).ids(), QStringList{QStringLiteral("alice")});
        const QStringList seller = f.browser(SellerTab)->navigations();
        QVERIFY(!seller.isEmpty());
        QVERIFY(seller.constLast().contains(QLatin1String("alice")));
    } else {
        QCOMPARE(box->currentText(), QStringLiteral("zed"));
        QVERIFY(part<CheckedUserIds>(window).ids().isEmpty());
        for (int tab = 0; tab < TabCount; ++tab)
            QVERIFY(f.browser(tab)->calls.isEmpty());
    }

    // The file gets the window's order when the program ends.
    QVERIFY(window.saveFavorites());
    QFile file(f.folder.filePath(QStringLiteral("Favorites.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("alice\r\nBob\r\ncarol\r\n"));
}

QTEST_MAIN(TestFavoritesCommands)
#include "tst_favoritescommands.moc"
