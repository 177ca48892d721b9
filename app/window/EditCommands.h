#pragma once

#include "TabIndex.h"

#include <array>
#include <QObject>

class FindBar;
struct MainMenuActions;
class TabList;
class WebBrowser;

// The Edit menu: cut, copy and paste on the control with the input focus or on the page,
// and a find bar for each lookup tab.
class EditCommands final : public QObject
{
    Q_OBJECT

public:
    EditCommands(const TabList &tabs, const MainMenuActions &menus, QObject *parent = nullptr);

    void cut();
    void copy();
    void paste();
    // Opens the find bar of the tab in front; the Home tab has none.
    void find();

    FindBar *findBar(int tabIndex) const;

private:
    enum class Clipboard
    {
        Cut,
        Copy,
        Paste,
    };
    void onClipboardCommand(Clipboard command);
    WebBrowser *focusedBrowser() const;

    const TabList &m_tabs;
    const MainMenuActions &m_menus;
    // By tab index, one per lookup tab.
    std::array<FindBar *, HomeTab> m_findBars{};
};
