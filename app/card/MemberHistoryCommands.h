#pragma once

#include "MemberHistory.h"
#include "MemberHistoryDialog.h"

#include <functional>
#include <QFuture>
#include <QObject>
#include <QPointer>

class MemberCardFeed;
class QAction;
class QWidget;
class SettingsStore;

// The member history's commands: the history of the member on the card, and whether lookups are
// kept at all. The choice is the user's for every window and every run.
class MemberHistoryCommands final : public QObject
{
    Q_OBJECT

public:
    // Asks the user a yes/no question; true for yes.
    using Confirmation = std::function<bool(QWidget *parent, const QString &question)>;

    // history may be null: the commands then have nothing to show and nothing to keep.
    MemberHistoryCommands(MemberCardFeed &feed, MemberHistory *history, SettingsStore &settings,
                          QAction *showHistory, QAction *keepHistory, QWidget *window);

    // The kept choice; a missing or unknown one keeps the history.
    static bool readKeeping(const SettingsStore &settings);

    // Opens the history of the member on the card once the store has read it.
    void showHistory();
    MemberHistoryDialog *dialog() const { return m_dialog; }
    // Replaces the message box that asks whether to delete what was kept.
    void setConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }

private:
    void openDialog(const QString &member, const QString &siteKey, const MemberLookups &kept);
    void onKeepToggled(bool keep);
    // A change of the history the user asked for that could not be made is told in a box.
    void tellWhenNotDone(const QFuture<MemberHistory::Written> &change);
    void tell(const QString &problem);

    MemberCardFeed &m_feed;
    MemberHistory *m_history;
    SettingsStore &m_settings;
    QAction *m_keepHistory;
    QWidget *m_window;
    QPointer<MemberHistoryDialog> m_dialog;
    Confirmation m_confirm;
};
