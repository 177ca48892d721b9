#pragma once

#include "LookupAddresses.h"
#include "TabList.h"

#include <array>
#include <functional>
#include <QObject>

class FrontFirst;
struct OptionRow;
class QComboBox;
class QLineEdit;

// The four lookup pages of the main window and the filter service's pages: builds their
// addresses from the user-ID box and the option controls and sends each tab's browser there.
class LookupPages final : public QObject
{
    Q_OBJECT

public:
    // The page set in use and the base its addresses are built on.
    struct Source
    {
        PageSet set = PageSet::Classic;
        QString base;
    };
    using SourceProvider = std::function<Source()>;

    LookupPages(const TabList &tabs, QComboBox *userIdBox, SourceProvider source,
                QObject *parent = nullptr);

    // Every page of the five tabs goes through it, so a lookup can start the front tab first.
    FrontFirst &frontFirst() const;

    LookupOptions options() const;
    QString userId() const;
    // The user ID whose page that lookup tab was last sent to.
    QString askedUserId(int tab) const;

    // The page of lookup tab `tab` for the member in the box, with the options in force.
    void load(int tab);
    // A lookup tab's page again, for the member that tab was last asked for (whatever the box
    // holds now), with the options and page set in force; nothing for a tab never asked.
    void reloadAskedPage(int tab);
    // Every lookup tab's, as on a change of page set.
    void reloadAskedPages();

    // Any page in any of the five tabs.
    void navigate(int tab, const QString &url);

    // The tab may show the filter service's page: a feedback tab.
    static bool hasFilterPage(int tab);
    // The filter service's page that lookup tab fromTab was sent to, posted again in toTab
    // (itself, or the Home tab).
    void repostFilterPage(int fromTab, int toTab);
    // A filter page that the tab's next completed navigation lands on is posted again: a page
    // from a form post cannot come back from the history by itself.
    void repostAfterNextNavigation(int tab);
    bool repostPending(int tab) const;

private:
    void connectOptionControls();
    const OptionRow &optionRow(int tab) const;
    // The negative and neutral feedback of a feedback tab.
    void loadNegative(int tab);
    void onNegativeOnlyChanged(int tab);
    // The filter service's page of a member, posted as a form.
    void post(int tab, const QString &url, const QString &userId);
    void remember(int tab);
    // Runs load for the member the tab was last asked for; nothing for a tab never asked.
    void loadForAskedMember(int tab, void (LookupPages::*load)(int));
    void onNavigationCompleted(int tab);
    void onFeedbackDocumentCompleted();

    const TabList &m_tabs;
    QComboBox *m_userIdBox;
    QLineEdit *m_addressEdit;
    QString address(MarketPage page) const;

    SourceProvider m_source;
    std::array<bool, HomeTab> m_repostPending{};
    // While set, the member pages are built for instead of the box's text.
    QString m_userIdInUse;
    FrontFirst *m_frontFirst;
};
