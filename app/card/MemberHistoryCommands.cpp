/*
 * Serves two menu actions: one shows the kept lookups of the member the feed reports, the other
 * turns keeping on or off and stores the choice. Reading is asynchronous: showHistory checks that
 * there is something to ask for, and openDialog runs when the store answers. Changes go through
 * tellWhenNotDone, which speaks up only when something went amiss. The history pointer may be
 * null, so handlers test it before use.
 */
#include "MemberHistoryCommands.h"

#include "MemberCardFeed.h"
#include "MemberHistory.h"
#include "MemberHistoryDialog.h"
#include "SettingsStore.h"
#include "Sites.h"

#include <QAction>
#include <QMessageBox>

namespace {
const QString section = QStringLiteral("Main");
// readKeeping and onKeepToggled share this key, so the values one writes must stay those the other
// understands.
const QString keepKey = QStringLiteral("KeepMemberHistory");
} // namespace

MemberHistoryCommands::MemberHistoryCommands(MemberCardFeed &feed, MemberHistory *history,
                                             SettingsStore &settings, QAction *showHistory,
                                             QAction *keepHistory, QWidget *window)
    : QObject(window)
    , m_feed(feed)
    , m_history(history)
    , m_settings(settings)
    , m_keepHistory(keepHistory)
    , m_window(window)
    , m_confirm([](QWidget *parent, const QString &question) {
        // No is the default button, so pressing Enter at once deletes nothing.
        return QMessageBox::question(parent, tr("Member History"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    })
{
    // Set before toggled is connected, so that the starting state does not reach onKeepToggled as
    // if the user had chosen it.
    m_keepHistory->setChecked(m_history && m_history->isKeeping());
    m_keepHistory->setEnabled(m_history != nullptr);
    connect(showHistory, &QAction::triggered, this, &MemberHistoryCommands::showHistory);
    // Set by the user in this window, or in another one that shares the store.
    connect(m_keepHistory, &QAction::toggled, this, &MemberHistoryCommands::onKeepToggled);
    if (m_history) {
        // A change made elsewhere moves the check mark, which emits toggled; onKeepToggled then
        // finds the store already at that value and stops, so the two signals do not chase each
        // other.
        connect(m_history, &MemberHistory::keepingChanged, m_keepHistory, &QAction::setChecked);
    }
}

bool MemberHistoryCommands::readKeeping(const SettingsStore &settings)
{
    // The comparison is exact: "N" gives false, while "Y", "n" or an empty text gives true.
    return settings.read(section, keepKey) != QLatin1String("N");
}

void MemberHistoryCommands::showHistory()
{
    // The site key stays empty until a page has shown the member, and is emptied again when a page
    // says there is no such member, so a member name alone is not enough.
    if (m_feed.member().isEmpty() || m_feed.siteKey().isEmpty()) {
        QMessageBox::information(m_window, tr("Member History"),
                                 tr("Look a member up on today's pages first: the history "
                                    "shows what those pages said at each of your lookups."));
        return;
    }
    if (!m_history || !m_history->isKeeping()) {
        QMessageBox::information(m_window, tr("Member History"),
                                 tr("No history of lookups is kept. Turn on Options > Keep "
                                    "Member History to keep one."));
        return;
    }
    // Copied now because the feed may have moved on to another member by the time the store
    // answers; the dialog's heading and its rows must belong together.
    const QString member = m_feed.member();
    const QString siteKey = m_feed.siteKey();
    whenAnswered(
        m_history->lookups(siteKey, member, MemberHistoryDialog::mostLookups), this,
        [this, member, siteKey](const MemberLookups &kept) { openDialog(member, siteKey, kept); });
}

void MemberHistoryCommands::openDialog(const QString &member, const QString &siteKey,
                                       const MemberLookups &kept)
{
    if (!kept.problem.isEmpty()) {
        tell(kept.problem);
        return;
    }
    // The pointer turns null by itself once a closed dialog is deleted, so this closes only one
    // that still exists.
    if (m_dialog)
        m_dialog->close();
    const Site *site = Sites::byKey(siteKey);
    // A key that matches no known site is shown as it is in place of the caption.
    m_dialog = new MemberHistoryDialog(member, site ? site->flagCaption : siteKey, kept, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &MemberHistoryDialog::forgetRequested, this,
            [this] { tellWhenNotDone(m_feed.forgetMember()); });
    m_dialog->open();
}

void MemberHistoryCommands::tellWhenNotDone(const QFuture<MemberHistory::Written> &change)
{
    whenAnswered(change, this, [this](const MemberHistory::Written &written) {
        // The store's own text wins over the general sentence. A change that is done and has no
        // problem text, such as forgetMember's answer when there is no target, shows nothing.
        if (!written.problem.isEmpty())
            tell(written.problem);
        else if (!written.done)
            tell(tr("The history of lookups could not be changed."));
    });
}

void MemberHistoryCommands::tell(const QString &problem)
{
    // Not waited for: the answer comes while the user may be doing something else.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Member History"), problem,
                                QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("historyProblemBox"));
    // No pointer to the box is kept, so it has to delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MemberHistoryCommands::onKeepToggled(bool keep)
{
    // Stops the echo of a change the store already has; without it, a change from another window
    // would be written again here and ask its question a second time.
    if (!m_history || keep == m_history->isKeeping())
        return;
    // Keeping is switched and the choice stored before the question is asked, so answering No
    // still leaves keeping off and only spares the old rows.
    m_history->setKeeping(keep);
    m_settings.write(section, keepKey, keep ? QStringLiteral("Y") : QStringLiteral("N"));
    if (!keep && m_confirm(m_window, tr("From now on no lookup is kept. Delete the history "
                                        "kept so far as well?"))) {
        tellWhenNotDone(m_history->forgetAll());
    }
}
