#pragma once

#include <QObject>

struct MainMenuActions;
class QToolBar;
class TabList;

// The buttons and drop-down items of the main toolbar. Each runs the matching menu command,
// or asks the window for what no menu command does.
class MainToolbar final : public QObject
{
    Q_OBJECT

public:
    explicit MainToolbar(QToolBar *mainToolbar, const TabList &tabs, const MainMenuActions &menus,
                         QObject *parent = nullptr);

    // A click on a button itself, by its key; unknown keys do nothing.
    void onButtonClick(const QString &key);
    // A click on an item of a button's drop-down menu, by its key; unknown keys do nothing.
    void onButtonMenuClick(const QString &key);

    // What the Site drop-down writes on the Site button before the site item runs.
    static QString siteDropDownCaption(const QString &key);

Q_SIGNALS:
    // The Refresh button: every tab reloads.
    void refreshAllRequested();
    // The Site button, after the Home tab has come to the front.
    void homePageRequested();
    // A site of the Site drop-down, by its place in the site table.
    void siteChosen(int siteIndex);

private:
    QToolBar *m_mainToolbar;
    const TabList &m_tabs;
    const MainMenuActions &m_menus;
};
