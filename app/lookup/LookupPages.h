#pragma once

#include "LookupAddresses.h"
#include "LookupTarget.h"
#include "TabList.h"

#include <QList>
#include <QObject>

class FrontFirst;
class LookupScope;
class LookupTab;
class QComboBox;

// The pages of the five tabs: builds each lookup tab's address from a lookup target and the
// tab's options, and sends the tab there through the front-first loader; keeps what each tab was
// asked for and the target of the lookup in force; moves or reloads the open pages when the site
// or page set in force changes, and shows the site's home page in the Home tab.
class LookupPages final : public QObject
{
    Q_OBJECT

public:
    // userIdBox: a changed option shows its tab's page for the member in the box.
    LookupPages(const TabList &tabs, FrontFirst &frontFirst, const LookupScope &scope,
                QComboBox *userIdBox, QObject *parent = nullptr);

    // Every page of the five tabs goes through it, so a lookup can start the front tab first.
    FrontFirst &frontFirst() const { return m_frontFirst; }

    LookupOptions options() const;
    // The member typed in the user-ID box; empty for a blank box.
    QString typedUserId() const;
    // A lookup of member on the site and in the page set in force.
    LookupTarget targetFor(const QString &member) const;
    // The member last looked up, on the site and in the page set in force.
    LookupTarget targetInForce() const;
    // What that lookup tab was last asked for; empty for a tab never asked.
    LookupTarget askedTarget(int tab) const;
    QString askedUserId(int tab) const { return askedTarget(tab).member; }

    // A lookup of member begins: it is the target in force, and every lookup tab shows its page.
    void lookUp(const QString &member);
    // The page of lookup tab `tab` for member, with the options in force.
    void load(int tab, const QString &member);
    // A lookup tab's page again, for the member that tab was last asked for (whatever the box
    // holds now), with the options, site and page set in force; nothing for a tab never asked.
    void reloadAskedPage(int tab);
    // Every lookup tab's, as on a change of page set.
    void reloadAskedPages();
    // Any page in any of the five tabs, for the target that tab was last asked for.
    void navigate(int tab, const QString &url);

    // The site's home page in the Home tab.
    void loadHomePage();
    // Shows url in the Home tab and its address box.
    void navigateHome(const QString &url);
    // The home tab shows its welcome page, or has no page yet and waits for it.
    bool homeShowsWelcomePage() const;

    // The tab may show the filter service's page: a feedback tab.
    bool hasFilterPage(int tab) const;
    // The filter service's page that lookup tab fromTab was sent to, posted again in toTab
    // (itself, or the Home tab).
    void repostFilterPage(int fromTab, int toTab);
    // A filter page that the tab's next completed navigation lands on is posted again: a page
    // from a form post cannot come back from the history by itself.
    void repostAfterNextNavigation(int tab);
    bool repostPending(int tab) const;

    // A site was selected: the open pages move to it, or load afresh where the page set in use
    // changed with it.
    void onSiteSelected();
    // The page set in use changed: the open pages load afresh in it.
    void onPageSetChanged();

Q_SIGNALS:
    // A lookup of the target begins, before any of its pages is asked for.
    void lookupBegun(const LookupTarget &target);
    // The target in force is another: the site or page set changed.
    void targetChanged(const LookupTarget &target);

private:
    // Tells of the target in force and shows the tabs' options for the page set in use.
    void onScopeChanged();
    void reloadOpenPages();
    void moveOpenPages();
    void movePage(int tab, const QString &rewriteKey);
    void connectOptionControls(int tab);
    // The negative and neutral feedback of a feedback tab.
    void loadNegative(int tab, const LookupTarget &target);
    void onNegativeOnlyChanged(int tab);
    // Sends tab to url for target through the front-first loader; postData goes as a form.
    void send(int tab, const LookupTarget &target, const QString &url,
              const QByteArray &postData = {});
    void onNavigationCompleted(int tab);
    void onFeedbackDocumentCompleted();
    QString address(MarketPage page, const LookupTarget &target) const;
    LookupTab *lookupTab(int tab) const { return m_tabs.lookupTab(tab); }

    const TabList &m_tabs;
    FrontFirst &m_frontFirst;
    const LookupScope &m_scope;
    QComboBox *m_userIdBox;
    // The member of the lookup in force, and the page set the open pages are in.
    QString m_member;
    PageSet m_pageSetInUse = PageSet::Classic;
    // By tab index: what each lookup tab was last asked for, and whether its next completed
    // navigation posts its filter page again.
    QList<LookupTarget> m_asked;
    QList<bool> m_repostPending;
};
