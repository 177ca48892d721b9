#include "VersionCheck.h"

#include "Hosts.h"
#include "MainControls.h"
#include "MainState.h"
#include "WebBrowser.h"

VersionCheck::VersionCheck(MainControls &controls, MainState &state, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
{
}

void VersionCheck::CheckForVersion()
{
    if (!m_state.bFirstCheck)
        return;
    m_state.bFirstCheck = false;
}

void VersionCheck::HitNewInstallCounter()
{
    m_controls.webHitCounter->navigate(Hosts::text(Hosts::makerHost) +
                                       QLatin1String("/LookwellProNewInstall.html"));
    m_state.bNewInstall = false;
}
