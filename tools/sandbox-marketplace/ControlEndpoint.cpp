#include "ControlEndpoint.h"

#include "FormData.h"
#include "SiteTable.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sandbox::ControlEndpoint {

namespace {

const char prefix[] = "/__sandbox";

HttpResponse json(int status, const QJsonObject &object)
{
    HttpResponse r;
    r.status = status;
    r.headers.append(Header("Content-Type", "application/json"));
    r.headers.append(Header("Cache-Control", "no-store"));
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    return r;
}

HttpResponse error(int status, const QString &message)
{
    return json(status, QJsonObject{{QStringLiteral("error"), message}});
}

QJsonObject stateObject(const SandboxState &state)
{
    return QJsonObject{{QStringLiteral("announceVersion"), state.config.announceVersion},
                       {QStringLiteral("newInstallHits"), state.newInstallHits},
                       {QStringLiteral("requests"), state.requests},
                       {QStringLiteral("faults"), state.faults.toJson()}};
}

bool isLoopbackName(const QString &host)
{
    return host.isEmpty() || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("localhost") || host == QLatin1String("::1");
}

} // namespace

bool isControlRequest(const HttpRequest &request)
{
    if (request.host == QLatin1String(Hosts::control))
        return true;
    return isLoopbackName(request.host) &&
           (request.path == prefix || request.path.startsWith(QByteArray(prefix) + '/'));
}

HttpResponse handle(const HttpRequest &request, SandboxState &state)
{
    QByteArray command = request.path;
    if (command.startsWith(prefix))
        command = command.mid(static_cast<qsizetype>(sizeof(prefix)) - 1);
    const FormData query = FormData::parse(request.query, true);
    const bool post = request.method == "POST";

    if (command == "/" || command.isEmpty() || command == "/state")
        return json(200, stateObject(state));
    if (command != "/fault" && command != "/faults/clear" && command != "/version")
        return error(404, QStringLiteral("unknown command"));
    if (!post)
        return error(405, QStringLiteral("use POST to change the sandbox"));

    if (command == "/faults/clear") {
        state.faults.clear();
    } else if (command == "/version") {
        if (!query.contains(QStringLiteral("value")))
            return error(400, QStringLiteral("value missing"));
        state.config.announceVersion = query.value(QStringLiteral("value"));
    } else {
        const auto kind = faultKindFromName(query.value(QStringLiteral("kind")));
        if (!kind)
            return error(400, QStringLiteral("kind must be status, drop, no-resume, delay or "
                                             "trickle"));
        bool ok = true;
        qint64 value = 0;
        if (*kind != FaultKind::NoResume)
            value = query.value(QStringLiteral("value")).toLongLong(&ok);
        int times = -1;
        if (ok && query.contains(QStringLiteral("times")))
            times = query.value(QStringLiteral("times")).toInt(&ok);
        if (!ok)
            return error(400, QStringLiteral("value and times must be numbers"));
        QString problem;
        const auto rule =
            makeFault(*kind, query.value(QStringLiteral("match")), value, times, &problem);
        if (!rule)
            return error(400, problem);
        state.faults.add(*rule);
    }
    return json(200, stateObject(state));
}

} // namespace sandbox::ControlEndpoint
