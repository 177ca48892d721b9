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
        return QMessageBox::question(parent, tr("Member History"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    })
{
    m_keepHistory->setChecked(m_history && m_history->isKeeping());
    m_keepHistory->setEnabled(m_history != nullptr);
    connect(showHistory, &QAction::triggered, this, &MemberHistoryCommands::showHistory);
    // Set by the user in this window, or in another one that shares the store.
    connect(m_keepHistory, &QAction::toggled, this, &MemberHistoryCommands::onKeepToggled);
    if (m_history) {
        connect(m_history, &MemberHistory::keepingChanged, m_keepHistory, &QAction::setChecked);
    }
}

bool MemberHistoryCommands::readKeeping(const SettingsStore &settings)
{
    return settings.read(section, keepKey) != QLatin1String("N");
}

void MemberHistoryCommands::showHistory()
{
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
    if (m_dialog)
        m_dialog->close();
    const Site *site = Sites::byKey(m_feed.siteKey());
    m_dialog = new MemberHistoryDialog(m_feed.member(), site ? site->flagCaption : m_feed.siteKey(),
                                       m_feed.memberLookups(), m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &MemberHistoryDialog::forgetRequested, &m_feed,
            &MemberCardFeed::forgetMember);
    m_dialog->open();
}

void MemberHistoryCommands::onKeepToggled(bool keep)
{
    if (!m_history || keep == m_history->isKeeping())
        return;
    m_history->setKeeping(keep);
    m_settings.write(section, keepKey, keep ? QStringLiteral("Y") : QStringLiteral("N"));
    if (!keep && m_confirm(m_window, tr("From now on no lookup is kept. Delete the history "
                                        "kept so far as well?"))) {
        m_history->forgetAll();
    }
}
