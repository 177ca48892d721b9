#pragma once

#include <array>

class QAction;

// The buttons of the main toolbar and the Check button, and the items of their drop-downs.
// The toolbars own the actions; this only names them.
struct MainToolbarActions
{
    QAction *email = nullptr;
    QAction *favorite = nullptr;
    QAction *favorites = nullptr;
    QAction *minimize = nullptr;
    QAction *refresh = nullptr;
    QAction *site = nullptr;
    QAction *check = nullptr;
    // The Refresh button's drop-down, in the order of the Options refresh items.
    std::array<QAction *, 8> refreshItems{};
    // The Site button's drop-down, in site table order.
    std::array<QAction *, 8> siteItems{};
};
