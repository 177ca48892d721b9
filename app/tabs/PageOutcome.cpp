#include "PageOutcome.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// What a rule looks at; each gives a text, empty when there is nothing to see.
enum class Evidence
{
    NetError,    // the engine's error number
    HttpStatus,  // "404", "500" ...
    FinalHost,   // lower case
    FinalUrl,    // the whole address the load ended on
    Title,       // the page title
    LeftForRoot, // "moved" when a page below the root ended on a root page
};

struct Rule
{
    Evidence evidence;
    const char *pattern; // case-insensitive
    PageOutcome outcome;
};

// Order matters: the first rule that fits decides. Titles are the marketplace's and the
// filter service's own; a member's ID never starts a title of theirs.
const Rule rules[] = {
    // Stopped or replaced by a newer load: whatever shows was not the marketplace's doing.
    {Evidence::NetError, "^-3$", PageOutcome::AsAsked},
    {Evidence::NetError, ".", PageOutcome::NoConnection},
    {Evidence::Title, "^user id not found\\b", PageOutcome::MemberNotFound},
    {Evidence::Title, "^no feedback found\\b", PageOutcome::MemberNotFound},
    {Evidence::HttpStatus, "^[45]\\d\\d$", PageOutcome::ServerError},
    {Evidence::FinalHost, "^signin\\.", PageOutcome::SignIn},
    {Evidence::FinalUrl, "[?&]SignIn(&|$)", PageOutcome::SignIn},
    {Evidence::FinalUrl, "^https?://[^/]+/splashui/captcha", PageOutcome::SecurityCheck},
    {Evidence::Title, "^sign ?in( |$)", PageOutcome::SignIn},
    {Evidence::Title,
     "security measure|verify (that )?you('re| are) (a )?human|are you a (human|robot)|captcha|"
     "pardon our interruption",
     PageOutcome::SecurityCheck},
    {Evidence::LeftForRoot, "^moved$", PageOutcome::MovedToHome},
};

bool isRootPath(const QUrl &url)
{
    const QString path = url.path();
    return path.isEmpty() || path == QLatin1String("/") ||
           path.compare(QLatin1String("/index.html"), Qt::CaseInsensitive) == 0;
}

QString evidenceText(Evidence evidence, const PageLoad &load)
{
    const QUrl requested(load.requestedUrl);
    const QUrl final(load.finalUrl);
    switch (evidence) {
    case Evidence::NetError:
        return load.netError != 0 ? QString::number(load.netError) : QString();
    case Evidence::HttpStatus:
        return load.httpStatus != 0 ? QString::number(load.httpStatus) : QString();
    case Evidence::FinalHost:
        return final.host().toLower();
    case Evidence::FinalUrl:
        return load.finalUrl;
    case Evidence::Title:
        return load.title.trimmed();
    case Evidence::LeftForRoot:
        if (requested.isValid() && final.isValid() && !requested.host().isEmpty() &&
            !isRootPath(requested) && isRootPath(final) && !final.hasQuery())
            return QStringLiteral("moved");
        return {};
    }
    return {};
}

const QRegularExpression &expression(const Rule &rule)
{
    // Built once per rule; the table is fixed.
    static QHash<const Rule *, QRegularExpression> built;
    auto it = built.find(&rule);
    if (it == built.end())
        it = built.insert(&rule, QRegularExpression(QString::fromLatin1(rule.pattern),
                                                    QRegularExpression::CaseInsensitiveOption));
    return it.value();
}

} // namespace

PageVerdict PageOutcomes::classify(const PageLoad &load)
{
    PageVerdict verdict;
    for (const Rule &rule : rules) {
        const QString text = evidenceText(rule.evidence, load);
        if (text.isEmpty() || !expression(rule).match(text).hasMatch())
            continue;
        verdict.outcome = rule.outcome;
        break;
    }
    const QUrl failed(load.finalUrl.isEmpty() ? load.requestedUrl : load.finalUrl);
    switch (verdict.outcome) {
    case PageOutcome::NoConnection:
        verdict.host = QUrl(load.requestedUrl).host();
        if (verdict.host.isEmpty())
            verdict.host = failed.host();
        verdict.reason = load.errorText.isEmpty() ? QString::number(load.netError) : load.errorText;
        break;
    case PageOutcome::ServerError:
        verdict.host = failed.host();
        verdict.reason = QString::number(load.httpStatus);
        break;
    default:
        break;
    }
    return verdict;
}
