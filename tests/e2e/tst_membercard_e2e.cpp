/*
 * Looks the same member up twice and compares what the card says with what the history stored. A
 * lookup goes from the ID box through LookupFlow to the tabs; once they settle, the card's labels
 * are read by object name and the stored facts are fetched from the history. The window and the
 * test use the same MemberHistory object, which is kept in a temporary folder and must outlive the
 * window.
 */
#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "LookupFlow.h"
#include "MainWindow.h"
#include "MemberCard.h"
#include "MemberHistory.h"
#include "MemberHistoryCommands.h"
#include "MemberHistoryDialog.h"
#include "SandboxedMainWindow.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <climits>

// The member card on the real web engine against today's pages of the sandbox, whose members'
// facts change from one lookup to the next: the second lookup of a member shows what changed,
// and the member's history holds both.
class TestMemberCardEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void secondLookupShowsWhatChanged();

private:
    QString cardText(const char *name);
    void lookUp(const QString &userId);
    // Waits until the lookup tabs are done and the card shows their facts.
    bool cardIsComplete();

    QTemporaryDir m_folder;
    // Owned here, while the window gets only a bare pointer. Declared after the folder and before
    // m_app, so destruction runs window, history, folder.
    std::unique_ptr<MemberHistory> m_history;
    SandboxedMainWindow m_app;
};

void TestMemberCardEndToEnd::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_history =
        std::make_unique<MemberHistory>(m_folder.filePath(QStringLiteral("MemberHistory.sqlite")));
    // The history and the sandbox option are set before open(), so the first lookup already runs
    // with both.
    m_app.setMemberHistory(m_history.get());
    m_app.setSandboxOptions({QStringLiteral("--changing-facts")});
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
    m_app.window().menus().optionsPagesToday->trigger();
    m_app.window().tabs().setCurrentIndex(FeedbackTab);
}

void TestMemberCardEndToEnd::cleanupTestCase()
{
    m_app.close();
    // Released only after close(), since the window was given a pointer to it.
    m_history.reset();
}

// Reads a label's accessible name, not its visible text. A label that isn't found gives an empty
// string, which cardIsComplete() treats as a fact not yet shown.
QString TestMemberCardEndToEnd::cardText(const char *name)
{
    const auto *label =
        m_app.window().topBand().memberCard->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->accessibleName() : QString();
}

void TestMemberCardEndToEnd::lookUp(const QString &userId)
{
    m_app.window().topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(m_app.window()).lookUp();
}

bool TestMemberCardEndToEnd::cardIsComplete()
{
    // The empty hint means a tab must settle without a hint bar, so a tab that ends with a message
    // fails the lookup.
    for (int tab = 0; tab < HomeTab; ++tab) {
        if (!m_app.tabSettles(tab, QString(), 60000))
            return false;
    }
    // Settled tabs don't yet prove that the card has been filled, hence a second wait on its
    // texts.
    return waitInEventLoop(
        [this] {
            return !cardText("cardScore").isEmpty() && !cardText("cardCountry").isEmpty() &&
                   !cardText("cardItemsForSale").isEmpty();
        },
        30000);
}

void TestMemberCardEndToEnd::secondLookupShowsWhatChanged()
{
    const QString member = QStringLiteral("carol_card");
    lookUp(member);
    QVERIFY(cardIsComplete());
    QCOMPARE(cardText("cardMember"), QStringLiteral("Member ") + member);
    // With no earlier lookup to compare against, the score must carry no "since".
    QVERIFY2(!cardText("cardScore").contains(QLatin1String("since")),
             qPrintable(cardText("cardScore")));
    QList<MemberLookup> kept =
        m_history->lookups(QStringLiteral("Ebay"), member, INT_MAX).result().newest;
    QCOMPARE(kept.size(), 1);
    const MemberFacts first = kept.first().facts;
    // These checks also cover the later reads of first, where the score's count is dereferenced
    // without another test.
    for (MemberFact fact :
         {MemberFact::FeedbackScore, MemberFact::PositivePercent, MemberFact::NegativesLast12Months,
          MemberFact::ItemsForSale, MemberFact::Country, MemberFact::MemberSince})
        QVERIFY(first.has(fact));

    // The card still shows the first lookup's facts, so cardIsComplete() alone could succeed too
    // early; the wait for "since" shows that the second result has arrived.
    lookUp(member);
    // The score grew and a negative of the last month appeared since.
    QVERIFY(waitInEventLoop(
        [this] { return cardText("cardScore").contains(QLatin1String("since")); }, 60000));
    QVERIFY(cardIsComplete());
    // Matches a text such as "Feedback score 1,234, better: +5 since " with anything after it, as
    // the end is left open.
    const QRegularExpression grown(
        QStringLiteral("^Feedback score [\\d,]+, better: \\+\\d+ since "));
    QVERIFY2(grown.match(cardText("cardScore")).hasMatch(), qPrintable(cardText("cardScore")));
    // More negatives count as worse, whereas a higher score counts as better.
    QVERIFY2(cardText("cardNegativesLastMonth").contains(QLatin1String("worse: from ")),
             qPrintable(cardText("cardNegativesLastMonth")));
    // The site's "Apr-06-16" is kept as a date.
    QCOMPARE(first.value(MemberFact::MemberSince).typeId(), QMetaType::QDate);
    kept = m_history->lookups(QStringLiteral("Ebay"), member, INT_MAX).result().newest;
    QCOMPARE(kept.size(), 2);
    // The list runs from older to newer, so last() is the second lookup.
    QVERIFY(*kept.last().facts.count(MemberFact::FeedbackScore) >
            *first.count(MemberFact::FeedbackScore));

    // The history opens from the menu with both lookups.
    m_app.window().menus().toolsMemberHistory->trigger();
    // The dialog pointer may still be null just after the trigger, so it is waited for before use.
    QTRY_VERIFY(part<MemberHistoryCommands>(m_app.window()).dialog());
    MemberHistoryDialog *dialog = part<MemberHistoryCommands>(m_app.window()).dialog();
    QVERIFY(dialog->isVisible());
    const auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("historyTable"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    dialog->close();
}

QTEST_MAIN(TestMemberCardEndToEnd)
#include "tst_membercard_e2e.moc"
