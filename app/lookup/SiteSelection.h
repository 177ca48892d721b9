#pragma once

#include "PageSet.h"

#include <initializer_list>
#include <QObject>

class LookupPages;
struct MainMenuActions;
class QLabel;
class QLineEdit;
class QToolBar;
struct Site;
class TabList;
class WebBrowser;

// The current marketplace site: the checked item of the Options site menu, kept in step
// with the flag pop-up, the flag picture and the main toolbar's Site button.
class SiteSelection final : public QObject
{
    Q_OBJECT

public:
    SiteSelection(const TabList &tabs, const MainMenuActions &menus, QLabel *flagLabel,
                  QToolBar *mainToolbar, LookupPages &pages, QObject *parent = nullptr);

    QString cgiAddress() const;
    QString siteKey() const;
    // The page set in use: the one chosen, unless the current site has no marketplace of
    // today, which keeps the classic pages.
    PageSet pageSet() const;
    // What the lookup addresses are built on: the CGI address for the classic pages, the
    // site's HTTPS host for today's.
    QString pageBase() const;
    // Chooses the page set and reloads the pages that are open in the new one.
    void setPageSet(PageSet set);
    PageSet chosenPageSet() const;
    // The home page of the first checked site, in the Home tab.
    void loadHomePage();
    void navigateHome(const QString &url);
    // The home tab shows its welcome page, or has no page yet and waits for it.
    bool homeShowsWelcomePage() const;
    // Runs the selection procedure of the site with this key; false when no site has it.
    bool selectSiteByKey(const QString &key);
    void selectSite(int siteIndex);
    void moveOpenPagesToSite(const QString &flagCaption);
    void movePageToSite(WebBrowser *browser, const QString &rewriteKey);

    // Click handlers of the site items: a click on the current site does nothing.
    void onOptionsSiteClicked(int siteIndex);
    void onFlagsSiteClicked(int siteIndex);

Q_SIGNALS:
    // The pages move to the other set; sent before they reload.
    void pageSetChanged();

private:
    const Site *firstCheckedSite(std::initializer_list<const char *> order) const;
    const Site *currentSite() const;
    QString homePageOf(const Site *site) const;
    void reloadOpenPages();
    // The address of the page held back for that browser's tab, if any.
    QString heldAddress(const WebBrowser *browser) const;
    void updatePageSetControls();

    const TabList &m_tabs;
    const MainMenuActions &m_menus;
    QLabel *m_flagLabel;
    QToolBar *m_mainToolbar;
    QLineEdit *m_addressEdit;
    LookupPages &m_pages;
    // The page set chosen; a site without today's marketplace still shows classic pages.
    PageSet m_pageSet = PageSet::Classic;
};
