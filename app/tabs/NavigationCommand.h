#pragma once

// What the navigation toolbar of a tab and the Navigate menu ask of the tab in front.
enum class NavigationCommand
{
    Back,
    Forward,
    Stop,
    // The tab's own start: a lookup tab's page for its member, the site's home page.
    Home,
    Refresh,
    Print,
    // Refresh on every tab.
    RefreshAll,
};
