#pragma once

class SettingsStore;
class SiteSelection;
class TabList;

// The main window's settings procedures: defaults on the first run, loading the stored
// options into the controls, saving them on request, and the installation mark.
class MainWindowSettings final
{
public:
    MainWindowSettings(const TabList &tabs, SettingsStore &store, SiteSelection &sites);

    bool isInstalled() const;
    void markInstalled();
    void writeDefaults();
    void load();
    void save();

private:
    const TabList &m_tabs;
    SettingsStore &m_store;
    SiteSelection &m_sites;
};
