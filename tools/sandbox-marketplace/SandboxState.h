#pragma once

#include "Faults.h"
#include "ProgramVersion.h"
#include "RateWall.h"

#include <QHash>
#include <QString>

namespace sandbox {

// Light: the sandbox's own small pages. Heavy: lookup and home pages weigh what today's
// marketplace pages weigh (HeavyPages).
enum class PageWeight
{
    Light,
    Heavy,
};

struct SandboxConfig
{
    QString updatesDir; // empty: the update folder is empty
    // What the version page announces: by default the program's own release, so no update prompt.
    QString announceVersion = QString::fromLatin1(ProgramVersion::text);
    QString contactPassword = QStringLiteral("sandbox-pass");
    bool logPasswords = false; // keep passwords readable in the request log
    PageWeight pageWeight = PageWeight::Light;
    int scriptMs = 250;    // ms: how long the script of a heavy page works on load
    int scriptWork = 0;    // millions of rounds it computes instead, when not 0
    int rateWallLimit = 0; // requests for today's pages per RateWall window; 0: no wall
    // A member's facts on today's pages move on each time their feedback page is served.
    bool changingFacts = false;
};

// Everything that can change while the server runs; one per server.
struct SandboxState
{
    SandboxConfig config;
    FaultSet faults;
    RateWall rateWall;
    int newInstallHits = 0;
    // Per user ID: feedback pages of today's sites served, counted with changingFacts only.
    QHash<QString, int> feedbackLookups;
    // Per page a browser check stands in front of: when it was last served and how long its
    // check lasts now (a quick reload makes it last longer).
    struct BrowserCheck
    {
        qint64 servedAtMs = 0;
        int lastsMs = 0;
    };
    QHash<QString, BrowserCheck> browserChecks;
    qint64 requests = 0;
};

} // namespace sandbox
