#pragma once

#include <array>
#include <QObject>

class QAction;

struct MainMenuActions;
struct MainToolbarActions;
class TabList;

// The buttons and drop-down items of the main toolbar. Each runs the matching menu command,
// or asks the window for what no menu command does.
class MainToolbar final : public QObject
{
    Q_OBJECT

public:
    MainToolbar(const MainToolbarActions &buttons, const TabList &tabs,
                const MainMenuActions &menus, QObject *parent = nullptr);

    // What the Site drop-down writes on the Site button before the site item runs.
    static QString siteDropDownCaption(const QString &key);

private:
    // Keeps the marks of mirror what the marks of shown are.
    void mirrorMarks(const std::array<QAction *, 8> &shown, const std::array<QAction *, 8> &mirror);

Q_SIGNALS:
    // The Refresh button: every tab reloads.
    void refreshAllRequested();
    // The Site button, after the Home tab has come to the front.
    void homePageRequested();
    // A site of the Site drop-down, by its place in the site table.
    void siteChosen(int siteIndex);
};
