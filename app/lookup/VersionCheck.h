#pragma once

#include "MainServices.h"

#include <QObject>

struct MainControls;
struct MainState;
class QWidget;
class Transfer;

// The once-per-run look at the maker's version page with its update prompt, and the
// new-install page request.
class VersionCheck final : public QObject
{
    Q_OBJECT

public:
    VersionCheck(MainControls &controls, MainState &state, const MainServices &services,
                 QWidget *window, QObject *parent = nullptr);

    void checkForNewVersion();
    void onVersionPageArrived();
    void countNewInstall();

    Transfer *versionTransfer() const { return m_transfer; }

Q_SIGNALS:
    // The updater runs; the program must end at once.
    void updaterStarted();

private:
    void onStateChanged(int state);
    void startUpdater();

    MainControls &m_controls;
    MainState &m_state;
    const MainServices &m_services;
    QWidget *m_window;
    Transfer *m_transfer;
};
