#pragma once

#include "LookupScope.h"
#include "PageSet.h"

#include <QObject>

struct MainMenuActions;
class QAction;
class QLabel;
struct Site;

// The current marketplace site and page set, kept as values. The Options site menu, the flag
// pop-up, the flag picture and the main toolbar's Site button show them; a change is told by a
// signal, and whoever keeps pages open moves or reloads them.
class SiteSelection final : public QObject, public LookupScope
{
    Q_OBJECT

public:
    SiteSelection(const MainMenuActions &menus, QLabel *flagLabel, QAction *siteButton,
                  QObject *parent = nullptr);

    const Site &site() const override;
    PageSet pageSet() const override;
    QString cgiAddress() const;
    QString siteKey() const;
    // What the lookup addresses are built on: the CGI address for the classic pages, the
    // site's HTTPS host for today's.
    QString pageBase() const;
    // Chooses the page set.
    void setPageSet(PageSet set);
    PageSet chosenPageSet() const { return m_chosenSet; }
    // Runs the selection procedure of the site with this key; false when no site has it.
    bool selectSiteByKey(const QString &key);
    // Makes the site current, also when it is already.
    void selectSite(int siteIndex);

    // The flag's tooltip while site is current: which site, and how to choose another.
    static QString flagToolTip(const Site &site);

    // Click handlers of the site items: a click on the current site does nothing.
    void onOptionsSiteClicked(int siteIndex);
    void onFlagsSiteClicked(int siteIndex);

Q_SIGNALS:
    // A site was selected, the current one too (its open pages are asked for anew); the page
    // set in use may have changed with it.
    void siteSelected();
    // The page set in use changed.
    void pageSetChanged();

private:
    // The menus' check marks show the values.
    void showInMenus();

    const MainMenuActions &m_menus;
    QLabel *m_flagLabel;
    QAction *m_siteButton;
    // The current site, by its place in the site table; the main site until one is selected.
    int m_site = 0;
    // No site was selected yet: the flag items show no mark, as at design time.
    bool m_selected = false;
    // The page set chosen; a site without today's marketplace still shows classic pages.
    PageSet m_chosenSet = PageSet::Classic;
};
