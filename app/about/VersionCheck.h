#pragma once

#include <QObject>

struct MainControls;
struct MainState;

// The once-per-run look at the maker's version page, and the new-install page request.
class VersionCheck final : public QObject
{
    Q_OBJECT

public:
    static constexpr char builtInVersion[] = "1.0.0";

    VersionCheck(MainControls &controls, MainState &state, QObject *parent = nullptr);

    void CheckForVersion();
    void HitNewInstallCounter();

private:
    MainControls &m_controls;
    MainState &m_state;
};
