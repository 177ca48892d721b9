#pragma once

#include "MemberHistory.h"
#include "PacedCheck.h"
#include "PageReading.h"

#include <functional>
#include <QHash>
#include <QStringList>
#include <QWidget>

class DesktopNotifications;
class FavoritesCheck;
class GlanceModel;
class MemberHistory;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class WebBrowser;

// Favorites at a Glance: the favorites in a table with the facts of their last lookup or check
// on the site in force and what changed, a polite check of them on today's pages, and the table
// as CSV.
class GlanceWindow final : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        // The favorites as the favorites window keeps them; read, never written.
        std::function<QStringList()> favorites;
        // Null keeps nothing: a check then shows what it read until the window closes.
        MemberHistory *history = nullptr;
        // Makes the page the checks read in, a child of the window that is never shown.
        std::function<WebBrowser *(QWidget *parent)> createPage;
        // Null tells nothing on the desktop.
        DesktopNotifications *notifications = nullptr;
        std::function<bool()> tellWhenWorse;
        // Says it where the desktop cannot: the main window's status bar.
        std::function<void(const QString &)> showInStatusBar;
        // Looks a member up in the main window.
        std::function<void(const QString &)> lookUp;
        std::function<QDateTime()> clock;
    };

    // siteKey and siteCaption: the site in force in the window that opened this one.
    GlanceWindow(Services services, const QString &siteKey, const QString &siteCaption,
                 QWidget *parent);
    ~GlanceWindow() override;

    // Reads the favorites and their history again.
    void reload();
    void checkAll();
    void checkSelected();

    // The site whose favorites' facts the window shows and checks.
    QString siteKey() const { return m_siteKey; }
    GlanceModel *model() const { return m_model; }
    FavoritesCheck *check() const { return m_check; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList selectedMembers() const;
    void runCheck(const QStringList &members);
    void onMemberRead(const QString &member, const PageReading &reading);
    void onCheckEnded(PacedCheck::State state, const QString &stoppedAt, PageOutcome stoppedBy);
    void showRunning(bool running);
    void openWideEnough();
    void exportTable();
    void lookUpCurrent();
    // Asks the history for the member's last lookups; the row follows the answer.
    void readKept(const QString &member);
    QList<MemberLookup> lookupsOf(const QString &member) const;
    void tellWorse(const QString &member, const QStringList &changes);

    Services m_services;
    WebBrowser *m_page;
    QString m_siteKey;
    QString m_siteCaption;
    GlanceModel *m_model;
    QSortFilterProxyModel *m_sorted;
    QTableView *m_table;
    FavoritesCheck *m_check;
    QPushButton *m_checkAll;
    QPushButton *m_checkSelected;
    QPushButton *m_export;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
    QLabel *m_status;
    // The last lookups the history gave, and what this window read where no history keeps it,
    // oldest first per member.
    QHash<QString, QList<MemberLookup>> m_kept;
    QHash<QString, QList<MemberLookup>> m_readHere;
    // Reads of the history not answered yet; the columns fit once the first ones are.
    int m_readsAsked = 0;
    bool m_fitted = false;
};
