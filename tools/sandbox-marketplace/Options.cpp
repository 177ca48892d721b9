#include "Options.h"

#include "HeavyPages.h"
#include "ProgramVersion.h"

#include <QCommandLineParser>

namespace sandbox {

namespace {
// A page that works longer than this would stall its renderer for good.
constexpr int maxScriptMs = 60000;
constexpr int maxScriptWork = 10000;
} // namespace

std::optional<Options> parseOptions(const QStringList &arguments, QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<Options> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loopback stand-in for the marketplace, the filter service, the contact form and the "
        "maker's site. Use it as an HTTP proxy: http_proxy=http://127.0.0.1:PORT"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Write every request as a JSON line to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption updates(QStringLiteral("updates"),
                                     QStringLiteral("Serve /downloads/updates/ from DIR."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption version(
        QStringLiteral("announce-version"), QStringLiteral("Version the version page announces."),
        QStringLiteral("V"), QString::fromLatin1(ProgramVersion::text));
    const QCommandLineOption password(QStringLiteral("contact-password"),
                                      QStringLiteral("Password the contact form accepts."),
                                      QStringLiteral("P"), QStringLiteral("sandbox-pass"));
    const QCommandLineOption status(QStringLiteral("fault-status"),
                                    QStringLiteral("Answer MATCH with CODE (repeatable)."),
                                    QStringLiteral("CODE=MATCH"));
    const QCommandLineOption drop(QStringLiteral("fault-drop"),
                                  QStringLiteral("Close after BYTES of the body (repeatable)."),
                                  QStringLiteral("BYTES=MATCH"));
    const QCommandLineOption delay(QStringLiteral("fault-delay"),
                                   QStringLiteral("Hold the answer back MS ms (repeatable)."),
                                   QStringLiteral("MS=MATCH"));
    const QCommandLineOption trickle(
        QStringLiteral("fault-trickle"),
        QStringLiteral("Send the body one byte every MS ms (repeatable)."),
        QStringLiteral("MS=MATCH"));
    const QCommandLineOption noResume(
        QStringLiteral("fault-no-resume"),
        QStringLiteral("Answer range requests with 200 (repeatable)."), QStringLiteral("MATCH"));
    const QCommandLineOption idle(QStringLiteral("idle-timeout"),
                                  QStringLiteral("Close idle or slow connections after MS ms."),
                                  QStringLiteral("MS"), QStringLiteral("30000"));
    const QCommandLineOption tlsDir(
        QStringLiteral("tls-dir"),
        QStringLiteral("Serve today's pages over HTTPS (CONNECT); make a fresh authority in DIR "
                       "and write its certificate to DIR/ca.pem for clients to trust."),
        QStringLiteral("DIR"));
    const QCommandLineOption ignoreStdin(QStringLiteral("ignore-stdin"),
                                         QStringLiteral("Do not stop at end of standard input."));
    const QCommandLineOption logPasswords(
        QStringLiteral("log-passwords"),
        QStringLiteral("Log passwords and Authorization headers as sent."));
    const QCommandLineOption weight(
        QStringLiteral("page-weight"),
        QStringLiteral("light (default): small pages; heavy: lookup and home pages weigh what "
                       "today's marketplace pages weigh (1 MB of markup, 30 pictures, a script "
                       "that works on load)."),
        QStringLiteral("WEIGHT"), QStringLiteral("light"));
    const QCommandLineOption scriptMs(
        QStringLiteral("script-ms"),
        QStringLiteral("How long the script of a heavy page works on load, in wall-clock time "
                       "(default 250)."),
        QStringLiteral("MS"), QString::number(HeavyPages::defaultScriptMs));
    const QCommandLineOption scriptWork(
        QStringLiteral("script-work"),
        QStringLiteral("Instead: the script of a heavy page computes N million rounds, then "
                       "builds 3000 rows, so pages side by side share the cores (1-10000)."),
        QStringLiteral("N"));
    const QCommandLineOption rateWall(
        QStringLiteral("rate-wall"),
        QStringLiteral("Answer every request for today's www hosts with the rate wall (403) while "
                       "more than N of their pages were asked for in the last 10 seconds "
                       "(1-10000; default: no wall)."),
        QStringLiteral("N"));
    const QCommandLineOption changingFacts(
        QStringLiteral("changing-facts"),
        QStringLiteral("A member's facts on today's pages change between lookups: each time the "
                       "member's feedback page is served, their score grows by 3 for the pages "
                       "after it, and after the first one more negative of the last month "
                       "appears."));
    parser.addOptions({help, port, log, updates, version, password, status, drop, delay, trickle,
                       noResume, idle, tlsDir, ignoreStdin, logPasswords, weight, scriptMs,
                       scriptWork, rateWall});
    parser.addOption(changingFacts);
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().first());

    Options options;
    options.helpText = parser.helpText();
    options.showHelp = parser.isSet(help);
    bool ok = false;
    const uint portValue = parser.value(port).toUInt(&ok);
    if (!ok || portValue > 65535)
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));
    options.port = static_cast<quint16>(portValue);
    const int idleValue = parser.value(idle).toInt(&ok);
    if (!ok || idleValue <= 0)
        return fail(QStringLiteral("--idle-timeout needs a positive number"));
    options.limits.idleTimeoutMs = idleValue;
    const QString weightValue = parser.value(weight);
    if (weightValue == QLatin1String("light"))
        options.config.pageWeight = PageWeight::Light;
    else if (weightValue == QLatin1String("heavy"))
        options.config.pageWeight = PageWeight::Heavy;
    else
        return fail(QStringLiteral("--page-weight needs light or heavy"));
    const int scriptValue = parser.value(scriptMs).toInt(&ok);
    if (!ok || scriptValue < 0 || scriptValue > maxScriptMs)
        return fail(QStringLiteral("--script-ms needs a number from 0 to %1").arg(maxScriptMs));
    options.config.scriptMs = scriptValue;
    if (parser.isSet(scriptWork)) {
        const int work = parser.value(scriptWork).toInt(&ok);
        if (!ok || work < 1 || work > maxScriptWork)
            return fail(
                QStringLiteral("--script-work needs a number from 1 to %1").arg(maxScriptWork));
        options.config.scriptWork = work;
    }
    if (parser.isSet(rateWall)) {
        const int limit = parser.value(rateWall).toInt(&ok);
        if (!ok || limit < 1 || limit > RateWall::maxLimit)
            return fail(
                QStringLiteral("--rate-wall needs a number from 1 to %1").arg(RateWall::maxLimit));
        options.config.rateWallLimit = limit;
    }
    options.logPath = parser.value(log);
    options.tlsDir = parser.value(tlsDir);
    options.watchStdin = !parser.isSet(ignoreStdin);
    options.config.updatesDir = parser.value(updates);
    options.config.announceVersion = parser.value(version);
    options.config.contactPassword = parser.value(password);
    options.config.logPasswords = parser.isSet(logPasswords);
    options.config.changingFacts = parser.isSet(changingFacts);

    const QList<QPair<const QCommandLineOption *, FaultKind>> faultOptions = {
        {&status, FaultKind::Status},
        {&drop, FaultKind::Drop},
        {&delay, FaultKind::Delay},
        {&trickle, FaultKind::Trickle},
        {&noResume, FaultKind::NoResume}};
    for (const auto &entry : faultOptions) {
        for (const QString &value : parser.values(*entry.first)) {
            QString problem;
            const auto rule = parseFaultOption(entry.second, value, &problem);
            if (!rule)
                return fail(QStringLiteral("--") + entry.first->names().constFirst() +
                            QStringLiteral(": ") + problem);
            options.faults.append(*rule);
        }
    }
    return options;
}

} // namespace sandbox
