#pragma once

#include "HttpRequest.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace sandbox {

enum class FaultKind
{
    Status,   // answer with the code in value instead of the page
    Drop,     // close the connection after value bytes of the body
    NoResume, // answer a range request with the whole file and 200
    Delay,    // hold the answer back for value milliseconds
    Trickle,  // send the body one byte every value milliseconds
};

struct FaultRule
{
    FaultKind kind = FaultKind::Status;
    // "/path/prefix" matches the path and query of any host; "http://host/prefix" (or
    // "https://" for requests inside a tunnel) matches the absolute address (host compared
    // without port, in lower case).
    QString match;
    qint64 value = 0;
    int remaining = -1; // times it still fires; -1 for always

    bool matches(const HttpRequest &request) const;
};

QString faultKindName(FaultKind kind);
std::optional<FaultKind> faultKindFromName(const QString &name);

// Checks and normalises one rule; error tells what is wrong.
std::optional<FaultRule> makeFault(FaultKind kind, const QString &match, qint64 value, int times,
                                   QString *error);
// Command-line form: "VALUE=MATCH" (status, drop, delay) or "MATCH" (no-resume).
std::optional<FaultRule> parseFaultOption(FaultKind kind, const QString &optionText,
                                          QString *error);

class FaultSet final
{
public:
    void add(const FaultRule &rule);
    void clear();
    const QList<FaultRule> &rules() const { return m_rules; }
    // The first rule of that kind that matches; it fires, so a limited rule counts down.
    std::optional<FaultRule> take(FaultKind kind, const HttpRequest &request);
    QJsonArray toJson() const;

private:
    QList<FaultRule> m_rules;
};

} // namespace sandbox
