#pragma once

#include <initializer_list>
#include <QObject>

struct MainControls;
struct MainState;
struct Site;
class LookupPages;
class WebBrowser;

// The current marketplace site: the checked item of the Options site menu, kept in step
// with the flag pop-up, the flag picture and the main toolbar's Site button.
class SiteSelection final : public QObject
{
    Q_OBJECT

public:
    SiteSelection(MainControls &controls, MainState &state, LookupPages &pages,
                  QObject *parent = nullptr);

    QString ChooseServer() const;
    QString CountryRegistrySetting() const;
    void GetHomePage(bool bCheck);
    void NavigateHome(const QString &sURL);
    // Runs the selection procedure of the site with this key; false when no site has it.
    bool selectSiteByKey(const QString &key);
    void SetCountry(int siteIndex);
    void RefreshPagesToCountry(const QString &sCountry);
    void RefreshPageToCountry(WebBrowser *browser, const QString &sCountry);

    // Click handlers of the site items: a click on the current site does nothing.
    void onOptionsSiteClicked(int siteIndex);
    void onFlagsSiteClicked(int siteIndex);

private:
    const Site *firstCheckedSite(std::initializer_list<const char *> order) const;

    MainControls &m_controls;
    MainState &m_state;
    LookupPages &m_pages;
};
