#pragma once

#include <QObject>

struct MainControls;
class Navigation;
class SiteSelection;

// The buttons and drop-down items of the main toolbar, each carried out by the procedure
// behind the matching menu command.
class MainToolbar final : public QObject
{
    Q_OBJECT

public:
    MainToolbar(MainControls &controls, SiteSelection &sites, Navigation &navigation,
                QObject *parent = nullptr);

    // A click on a button itself, by its key; unknown keys do nothing.
    void onButtonClick(const QString &key);
    // A click on an item of a button's drop-down menu, by its key; unknown keys do nothing.
    void onButtonMenuClick(const QString &key);

    // What the Site drop-down writes on the Site button before the site item runs.
    static QString siteDropDownCaption(const QString &key);

private:
    MainControls &m_controls;
    SiteSelection &m_sites;
    Navigation &m_navigation;
};
