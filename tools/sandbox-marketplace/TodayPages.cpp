#include "TodayPages.h"

#include "BotWall.h"
#include "FormData.h"
#include "Html.h"
#include "MarketLayout.h"
#include "MemberData.h"
#include "MemberOutcomes.h"
#include "Paging.h"
#include "ParameterNotes.h"
#include "TodayFactBlocks.h"
#include "TodayFacts.h"
#include "TodayLayout.h"
#include "TodaySignIn.h"
#include "TodaySites.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace sandbox::TodayPages {

namespace {

constexpr int defaultItemsPerPage = 60;
constexpr int maxItemsPerPage = 240;
constexpr int defaultFeedbackPerPage = 25;
constexpr int maxFeedbackPerPage = 200;

// The marketplace's text for an unknown member's profile, in the site's language.
QString userNotFoundText(const TodaySite &site)
{
    return site.language == TodayLanguage::German
               ? QStringLiteral(
                     "Der eingegebene Nutzername wurde nicht gefunden. Bitte pr\u00fcfen "
                     "Sie den Nutzernamen und versuchen Sie es erneut.")
               : QStringLiteral("The User ID you entered was not found. Please check the User ID "
                                "and try again.");
}

// An unknown member's profile: 200, the message beside an attention icon in the page, a
// title that says nothing and no canonical link.
HttpResponse profileNotFound(const TodaySite &site, const ParameterNotes &notes)
{
    return TodayLayout::page(
        site, QStringLiteral("eBay"),
        QStringLiteral("<div class=\"page-notice\" id=\"not-found\"><svg class=\"icon "
                       "icon--attention-filled-small\" focusable=\"false\" "
                       "aria-hidden=\"true\" width=\"16\" height=\"16\" viewBox=\"0 0 16 "
                       "16\"><circle cx=\"8\" cy=\"8\" r=\"8\" fill=\"#e0103a\"/><path "
                       "d=\"M7 3h2v6H7zm0 8h2v2H7z\" fill=\"#fff\"/></svg> <span>") +
            Html::escape(userNotFoundText(site)) + QStringLiteral("</span></div>\n") +
            notes.html());
}

// An unknown member's feedback: the page of a known one, with an error block for the list.
HttpResponse feedbackNotFound(const TodaySite &site, const ParameterNotes &notes)
{
    return TodayLayout::page(
        site, QStringLiteral("Feedback Profile"),
        QStringLiteral("<div class=\"feedback-detail-error\">Oops. There seems to be a "
                       "problem loading the page.</div>\n") +
            notes.html());
}

// The contact page keeps the marketplace's older answer for a member it does not know.
HttpResponse contactUserNotFound(const TodaySite &site, const QString &userId,
                                 const ParameterNotes &notes)
{
    return TodayLayout::page(
        site, QStringLiteral("User ID not found | eBay"),
        QStringLiteral("<h2>User ID not found</h2>\n<p>The User ID <b>") + Html::escape(userId) +
            QStringLiteral("</b> was not found. Please check the spelling and try "
                           "again.</p>\n") +
            notes.html());
}

// "/usr/a%26b" -> "a&b"; the segment after prefix up to the next "/".
QString userFromPath(const QByteArray &path, const QByteArray &prefix)
{
    QByteArray raw = path.mid(prefix.size());
    const int slash = raw.indexOf('/');
    if (slash >= 0)
        raw.truncate(slash);
    return decodeComponent(raw);
}

std::optional<int> positiveNumber(const QString &text, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0 || n > max)
        return std::nullopt;
    return n;
}

QString pageLinks(const QString &base, const QString &pageParam, const Paging &p)
{
    QString c = QStringLiteral("<p class=\"pages\" id=\"pages\">Page ") + QString::number(p.page) +
                QStringLiteral(" of ") + QString::number(p.pages);
    for (int i = 1; i <= p.pages && i <= 20; ++i) {
        if (i == p.page)
            continue;
        c += QStringLiteral(" <a href=\"") + Html::escape(base) + QStringLiteral("&amp;") +
             pageParam + QLatin1Char('=') + QString::number(i) + QStringLiteral("\">") +
             QString::number(i) + QStringLiteral("</a>");
    }
    return c + QStringLiteral("</p>\n");
}

QString memberLinks(const TodaySite &site, const QString &userId)
{
    const QString id = TodayLayout::encoded(userId);
    return QStringLiteral("<p id=\"member-links\"><a href=\"") +
           Html::escape(TodayLayout::address(site, QStringLiteral("/usr/") + id)) +
           QStringLiteral("\">Profile</a> | <a href=\"") +
           Html::escape(TodayLayout::address(site, QStringLiteral("/sch/i.html?_ssn=") + id)) +
           QStringLiteral("\">Items for sale</a> | <a href=\"") +
           Html::escape(
               TodayLayout::address(site, QStringLiteral("/fdbk/feedback_profile/") + id)) +
           QStringLiteral("\">Feedback</a> | <a href=\"") +
           Html::escape(TodayLayout::address(
               site, QStringLiteral("/cnt/intermediatedFAQ?requested=") + id)) +
           QStringLiteral("\">Contact</a></p>\n");
}

// --- items for sale ----------------------------------------------------------------------

struct ItemSort
{
    const char *code;
    const char *label;
    std::function<bool(const Listing &, const Listing &)> less; // empty: as listed
};

// Ended with a bid: what "sold" lists and the profile counts.
bool isSold(const Listing &l)
{
    return !l.current() && l.bids > 0;
}

const QList<ItemSort> &itemSorts()
{
    static const QList<ItemSort> sorts = {
        {"12", "Best Match", {}},
        {"1", "Time: ending soonest",
         [](const Listing &a, const Listing &b) {
             return a.end < b.end;
         }},
        {"10", "Time: newly listed",
         [](const Listing &a, const Listing &b) {
             return a.start > b.start;
         }},
        {"15", "Price + Shipping: lowest first",
         [](const Listing &a, const Listing &b) {
             return a.price < b.price;
         }},
        {"16", "Price + Shipping: highest first",
         [](const Listing &a, const Listing &b) {
             return a.price > b.price;
         }},
    };
    return sorts;
}

HttpResponse itemsForSale(const TodaySite &site, const HttpRequest &request)
{
    const FormData query = FormData::parse(request.query);
    ParameterNotes notes(query);
    const QString userId = query.value(QStringLiteral("_ssn"));
    notes.understood(QStringLiteral("_ssn"), QStringLiteral("seller ") + userId);
    // A seller the marketplace does not know has an ordinary page with no results.
    const bool found = MemberOutcomes::isFound(userId, MemberOutcomes::Page::Seller);

    const bool sold = query.value(QStringLiteral("LH_Sold")) == QLatin1String("1");
    const bool complete = query.value(QStringLiteral("LH_Complete")) == QLatin1String("1");
    if (query.contains(QStringLiteral("LH_Sold")))
        notes.understood(QStringLiteral("LH_Sold"),
                         sold ? QStringLiteral("sold items only") : QStringLiteral("off"));
    if (query.contains(QStringLiteral("LH_Complete")))
        notes.understood(QStringLiteral("LH_Complete"),
                         complete ? QStringLiteral("completed items") : QStringLiteral("off"));

    const QString sortCode = query.value(QStringLiteral("_sop"));
    const auto &sorts = itemSorts();
    auto sort = std::find_if(sorts.begin(), sorts.end(),
                             [&](const ItemSort &s) { return sortCode == QLatin1String(s.code); });
    if (query.contains(QStringLiteral("_sop")))
        notes.understood(QStringLiteral("_sop"),
                         sort == sorts.end()
                             ? QStringLiteral("unknown sort, Best Match")
                             : QStringLiteral("sort ") + QLatin1String(sort->label));
    if (sort == sorts.end())
        sort = sorts.begin();

    int perPage = defaultItemsPerPage;
    if (query.contains(QStringLiteral("_ipg"))) {
        const auto asked = positiveNumber(query.value(QStringLiteral("_ipg")), maxItemsPerPage);
        perPage = asked.value_or(defaultItemsPerPage);
        notes.understood(QStringLiteral("_ipg"),
                         asked ? QString::number(perPage) + QStringLiteral(" items per page")
                               : QStringLiteral("not 1 to 240, so 60 items per page"));
    }
    if (query.contains(QStringLiteral("_pgn")))
        notes.understood(QStringLiteral("_pgn"), QStringLiteral("page number"));

    QList<Listing> all;
    const QList<Listing> listed =
        found ? MemberData::itemsForSale(site.classic->key, userId, site.classic->centsPerUnit)
              : QList<Listing>();
    for (const Listing &l : listed) {
        const bool keep = sold ? isSold(l) : (complete ? !l.current() : l.current());
        if (keep)
            all.append(l);
    }
    if (sort->less)
        std::stable_sort(all.begin(), all.end(), sort->less);
    const Paging p = paging(all.size(), perPage, query.value(QStringLiteral("_pgn")));

    const QString shown =
        sold ? QStringLiteral("Sold items")
             : (complete ? QStringLiteral("Completed items") : QStringLiteral("Items for sale"));
    QString c = QStringLiteral("<h2>") + shown + QStringLiteral(" from <span id=\"user\">") +
                Html::escape(userId) + QStringLiteral("</span></h2>\n");
    c += TodayFactBlocks::countHeading(site, all.size(), userId);
    c += QStringLiteral("<p class=\"options\" id=\"options\"><span id=\"count\">") +
         QString::number(all.size()) + QStringLiteral("</span> results | Sort: <b>") +
         QLatin1String(sort->label) + QStringLiteral("</b> | Items per page: <b>") +
         QString::number(perPage) + QStringLiteral("</b></p>\n");
    c += notes.html();
    c += QStringLiteral("<table class=\"list\" id=\"items\">\n<tr><th>Item</th><th>Title</th>"
                        "<th>Price</th><th>Bids</th><th>Ends</th><th>Status</th></tr>\n");
    for (const Listing &l : pageSlice(all, p)) {
        const QString status =
            l.current() ? QStringLiteral("active")
                        : (l.bids > 0 ? QStringLiteral("sold") : QStringLiteral("ended"));
        c += QStringLiteral("<tr class=\"") + status + QStringLiteral("\"><td>") +
             QString::number(l.itemNumber) + QStringLiteral("</td><td>") + Html::escape(l.title) +
             QStringLiteral("</td><td>") + MarketLayout::price(*site.classic, l.price) +
             QStringLiteral("</td><td>") + QString::number(l.bids) + QStringLiteral("</td><td>") +
             MarketLayout::dateTime(l.end) + QStringLiteral("</td><td>") + status +
             QStringLiteral("</td></tr>\n");
    }
    c += QStringLiteral("</table>\n");
    c += pageLinks(TodayLayout::address(
                       site, QStringLiteral("/sch/i.html?_ssn=") + TodayLayout::encoded(userId) +
                                 (sold ? QStringLiteral("&LH_Sold=1") : QString()) +
                                 (complete ? QStringLiteral("&LH_Complete=1") : QString()) +
                                 QStringLiteral("&_sop=") + QLatin1String(sort->code) +
                                 QStringLiteral("&_ipg=") + QString::number(perPage)),
                   QStringLiteral("_pgn"), p);
    c += memberLinks(site, userId);
    return TodayLayout::page(site, userId + QStringLiteral(" items for sale | eBay"), c);
}

// --- member profile ----------------------------------------------------------------------

qsizetype itemsSold(const TodaySite &site, const QString &userId)
{
    const QList<Listing> listed =
        MemberData::itemsForSale(site.classic->key, userId, site.classic->centsPerUnit);
    return std::count_if(listed.begin(), listed.end(), isSold);
}

HttpResponse profilePage(const TodaySite &site, const HttpRequest &request,
                         const SandboxState &state)
{
    const FormData query = FormData::parse(request.query);
    ParameterNotes notes(query);
    const QString userId = userFromPath(request.path, "/usr/");
    if (!MemberOutcomes::isFound(userId, MemberOutcomes::Page::Bidder))
        return profileNotFound(site, notes);
    const TodayFacts::Facts facts =
        TodayFacts::of(site.classic->key, userId, TodayFacts::earlierLookups(state, userId));
    const MemberProfile &profile = facts.profile;
    const auto &received = facts.received;
    const auto positive = std::count_if(received.begin(), received.end(),
                                        [](const auto &c) { return c.rating == Rating::Positive; });
    const auto negative = std::count_if(received.begin(), received.end(),
                                        [](const auto &c) { return c.rating == Rating::Negative; });
    const qsizetype rated = positive + negative;
    const QString percent =
        rated == 0
            ? QStringLiteral("100")
            : QString::number(100.0 * static_cast<double>(positive) / static_cast<double>(rated),
                              'f', 1);
    QString c = QStringLiteral("<h2><span id=\"user\">") + Html::escape(userId) +
                QStringLiteral("</span> (<span id=\"score\">") + QString::number(profile.score) +
                QStringLiteral("</span>)</h2>\n<p><span id=\"percent\">") + percent +
                QStringLiteral("</span>% positive feedback</p>\n<p>Member since ") +
                MarketLayout::date(profile.memberSince) + QStringLiteral(" on ") +
                Html::escape(site.wwwHost) + QStringLiteral("</p>\n");
    c += TodayFactBlocks::sellerCard(site, facts, itemsSold(site, userId));
    c += memberLinks(site, userId);
    c += notes.html();
    const QString canonical = QStringLiteral("<link rel=\"canonical\" href=\"") +
                              Html::escape(TodayLayout::address(
                                  site, QStringLiteral("/usr/") + TodayLayout::encoded(userId))) +
                              QStringLiteral("\">\n");
    return TodayLayout::page(site, userId + QStringLiteral(" on eBay"), c, canonical);
}

// --- feedback ----------------------------------------------------------------------------

struct FeedbackFilter
{
    enum class Page
    {
        AllReceived,
        ReceivedAsSeller,
        ReceivedAsBuyer,
        GivenByMe
    } page = Page::AllReceived;
    QList<Rating> ratings; // empty: every rating
    int months = 0;        // 0: any time
    QStringList understood;
    QStringList ignored;
};

// "feedback_page:RECEIVED_AS_SELLER,overall_rating:NEGATIVE,period:TWELVE_MONTHS"
FeedbackFilter parseFilter(const QString &text)
{
    FeedbackFilter f;
    const QStringList pairs = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &rawPair : pairs) {
        const QString pair = rawPair.trimmed();
        const int colon = static_cast<int>(pair.indexOf(QLatin1Char(':')));
        const QString key = pair.left(colon).trimmed().toLower();
        const QString value = colon < 0 ? QString() : pair.mid(colon + 1).trimmed().toUpper();
        bool known = true;
        if (key == QLatin1String("feedback_page")) {
            if (value == QLatin1String("RECEIVED_AS_SELLER"))
                f.page = FeedbackFilter::Page::ReceivedAsSeller;
            else if (value == QLatin1String("RECEIVED_AS_BUYER"))
                f.page = FeedbackFilter::Page::ReceivedAsBuyer;
            else if (value == QLatin1String("GIVEN_BY_ME") ||
                     value == QLatin1String("LEFT_FOR_OTHERS"))
                f.page = FeedbackFilter::Page::GivenByMe;
            else if (value == QLatin1String("ALL") || value == QLatin1String("RECEIVED"))
                f.page = FeedbackFilter::Page::AllReceived;
            else
                known = false;
        } else if (key == QLatin1String("overall_rating")) {
            if (value == QLatin1String("POSITIVE"))
                f.ratings.append(Rating::Positive);
            else if (value == QLatin1String("NEUTRAL"))
                f.ratings.append(Rating::Neutral);
            else if (value == QLatin1String("NEGATIVE"))
                f.ratings.append(Rating::Negative);
            else
                known = false;
        } else if (key == QLatin1String("period")) {
            static const QList<QPair<QString, int>> periods = {
                {QStringLiteral("ONE_MONTH"), 1},  {QStringLiteral("LAST_MONTH"), 1},
                {QStringLiteral("SIX_MONTHS"), 6}, {QStringLiteral("TWELVE_MONTHS"), 12},
                {QStringLiteral("ONE_YEAR"), 12},  {QStringLiteral("LAST_YEAR"), 12}};
            const auto it = std::find_if(periods.begin(), periods.end(),
                                         [&](const auto &p) { return p.first == value; });
            if (it != periods.end())
                f.months = it->second;
            else
                known = false;
        } else {
            known = false;
        }
        (known ? f.understood : f.ignored).append(pair);
    }
    return f;
}

// The row class ("positive") and the cell as shown.
QString ratingClass(Rating r)
{
    static const char *const names[] = {"positive", "neutral", "negative"};
    return QLatin1String(names[static_cast<int>(r)]);
}

QString ratingCell(Rating r)
{
    static const char *const cells[] = {"<td class=\"pos\">Positive</td>",
                                        "<td class=\"neu\">Neutral</td>",
                                        "<td class=\"neg\">Negative</td>"};
    return QLatin1String(cells[static_cast<int>(r)]);
}

HttpResponse feedbackPage(const TodaySite &site, const HttpRequest &request, SandboxState &state)
{
    const FormData query = FormData::parse(request.query);
    ParameterNotes notes(query);
    const QString userId = userFromPath(request.path, "/fdbk/feedback_profile/");
    const FeedbackFilter filter = parseFilter(query.value(QStringLiteral("filter")));
    if (query.contains(QStringLiteral("filter"))) {
        QString meaning = filter.understood.join(QStringLiteral(", "));
        if (!filter.ignored.isEmpty())
            meaning += QStringLiteral("; ignored: ") + filter.ignored.join(QStringLiteral(", "));
        notes.understood(QStringLiteral("filter"), meaning);
    }
    int perPage = defaultFeedbackPerPage;
    if (query.contains(QStringLiteral("limit"))) {
        const auto asked = positiveNumber(query.value(QStringLiteral("limit")), maxFeedbackPerPage);
        perPage = asked.value_or(defaultFeedbackPerPage);
        notes.understood(QStringLiteral("limit"),
                         asked ? QString::number(perPage) + QStringLiteral(" per page")
                               : QStringLiteral("not 1 to 200, so 25 per page"));
    }
    if (query.contains(QStringLiteral("page")))
        notes.understood(QStringLiteral("page"), QStringLiteral("page number"));
    const bool left = filter.page == FeedbackFilter::Page::GivenByMe;
    if (!MemberOutcomes::isFound(userId, left ? MemberOutcomes::Page::FeedbackLeft
                                              : MemberOutcomes::Page::FeedbackReceived))
        return feedbackNotFound(site, notes);

    // The head tells of the feedback received, on the page of feedback left too, as live.
    const TodayFacts::Facts facts =
        TodayFacts::of(site.classic->key, userId, TodayFacts::earlierLookups(state, userId));
    TodayFacts::countLookup(state, userId);
    const auto source = left ? MemberData::feedbackLeft(site.classic->key, userId) : facts.received;
    const QDateTime since = sandboxNow().addMonths(-filter.months);
    QList<FeedbackComment> inPeriod;
    for (const FeedbackComment &fc : source) {
        if (filter.months > 0 && fc.when < since)
            continue;
        // As seller: the other member bought from them.
        if (filter.page == FeedbackFilter::Page::ReceivedAsSeller && fc.otherIsSeller)
            continue;
        if (filter.page == FeedbackFilter::Page::ReceivedAsBuyer && !fc.otherIsSeller)
            continue;
        inPeriod.append(fc);
    }
    int counts[3] = {0, 0, 0};
    QList<FeedbackComment> shown;
    for (const FeedbackComment &fc : inPeriod) {
        ++counts[static_cast<int>(fc.rating)];
        if (filter.ratings.isEmpty() || filter.ratings.contains(fc.rating))
            shown.append(fc);
    }
    const Paging p = paging(shown.size(), perPage, query.value(QStringLiteral("page")));

    static const char *const pageNames[] = {"All feedback received", "Received as seller",
                                            "Received as buyer", "Left for others"};
    QString c = QStringLiteral("<h2>") +
                (left ? QStringLiteral("Feedback left by ") : QStringLiteral("Feedback for ")) +
                QStringLiteral("<span id=\"user\">") + Html::escape(userId) +
                QStringLiteral("</span></h2>\n");
    c += TodayFactBlocks::feedbackHead(site, userId, facts);
    c += QStringLiteral("<p class=\"options\" id=\"options\">Showing: <b id=\"feedback-page\">") +
         QLatin1String(pageNames[static_cast<int>(filter.page)]) +
         QStringLiteral("</b> | Period: <b>") +
         (filter.months > 0 ? QString::number(filter.months) + QStringLiteral(" months")
                            : QStringLiteral("all")) +
         QStringLiteral("</b> | Ratings: <b>");
    QStringList ratingNames;
    for (Rating r : filter.ratings)
        ratingNames << ratingClass(r);
    c += (ratingNames.isEmpty() ? QStringLiteral("all") : ratingNames.join(QStringLiteral(", "))) +
         QStringLiteral("</b> | Per page: <b>") + QString::number(perPage) +
         QStringLiteral("</b> | <span id=\"count\">") + QString::number(shown.size()) +
         QStringLiteral("</span> comment(s)</p>\n");
    c += QStringLiteral("<table class=\"list\" id=\"summary\" style=\"width:auto\">"
                        "<tr><td class=\"pos\">Positive</td><td>") +
         QString::number(counts[0]) +
         QStringLiteral("</td></tr><tr><td class=\"neu\">Neutral</td><td>") +
         QString::number(counts[1]) +
         QStringLiteral("</td></tr><tr><td class=\"neg\">Negative</td><td>") +
         QString::number(counts[2]) + QStringLiteral("</td></tr></table>\n");
    c += notes.html();
    c += QStringLiteral("<table class=\"list\" id=\"comments\">\n<tr><th>Rating</th><th>") +
         (left ? QStringLiteral("Left for") : QStringLiteral("From")) +
         QStringLiteral("</th><th>Date</th><th>Comment</th><th>Item</th></tr>\n");
    for (const FeedbackComment &fc : pageSlice(shown, p)) {
        c += QStringLiteral("<tr class=\"") + ratingClass(fc.rating) + QStringLiteral("\">") +
             ratingCell(fc.rating) + QStringLiteral("<td>") +
             (fc.otherIsSeller ? QStringLiteral("Seller ") : QStringLiteral("Buyer ")) +
             Html::escape(fc.otherUser) + QStringLiteral(" (") + QString::number(fc.otherScore) +
             QStringLiteral(")</td><td>") + MarketLayout::dateTime(fc.when) +
             QStringLiteral("</td><td>") + Html::escape(fc.text) + QStringLiteral("</td><td>") +
             QString::number(fc.itemNumber) + QStringLiteral("</td></tr>\n");
    }
    c += QStringLiteral("</table>\n");
    c += pageLinks(
        TodayLayout::address(site, QStringLiteral("/fdbk/feedback_profile/") +
                                       TodayLayout::encoded(userId) + QStringLiteral("?filter=") +
                                       TodayLayout::encoded(query.value(QStringLiteral("filter"))) +
                                       QStringLiteral("&limit=") + QString::number(perPage)),
        QStringLiteral("page"), p);
    c += memberLinks(site, userId);
    // The live site titles every feedback page alike, received or left.
    return TodayLayout::page(site, QStringLiteral("Feedback Profile"), c);
}

// --- contact a member ----------------------------------------------------------------

HttpResponse contactPage(const TodaySite &site, const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD" && request.method != "POST")
        return HttpResponse::errorPage(405);
    const FormData query = FormData::parse(request.query);
    ParameterNotes notes(query);
    const QString userId = query.value(QStringLiteral("requested"));
    notes.understood(QStringLiteral("requested"), QStringLiteral("member to contact"));
    if (query.contains(QStringLiteral("FindAnswers")))
        notes.understood(QStringLiteral("FindAnswers"), QStringLiteral("contact command"));

    const QString me = TodaySignIn::signedInUser(request);
    if (me.isEmpty()) {
        return HttpResponse::redirect(QStringLiteral("https://") + site.signinHost +
                                      QStringLiteral("/signin/?ru=") +
                                      TodayLayout::encoded(request.url()));
    }
    if (!MemberData::isKnownUser(userId))
        return contactUserNotFound(site, userId, notes);
    if (request.method == "POST") {
        const FormData form = FormData::parse(request.body, true);
        const QString subject = form.value(QStringLiteral("subject"));
        const QString message = form.value(QStringLiteral("message"));
        if (subject.isEmpty() || message.isEmpty() || message.size() > 2000)
            return TodayLayout::page(
                site, QStringLiteral("Contact member | eBay"),
                QStringLiteral("<h2>Please correct your message</h2>\n<p>The subject and "
                               "the message must not be empty; the message may have up "
                               "to 2000 characters.</p>\n"));
        return TodayLayout::page(
            site, QStringLiteral("Message sent | eBay"),
            QStringLiteral("<h2>Your message has been sent to <span id=\"user\">") +
                Html::escape(userId) + QStringLiteral("</span></h2>\n"));
    }
    QString c = QStringLiteral("<h2>Contact <span id=\"user\">") + Html::escape(userId) +
                QStringLiteral("</span></h2>\n<p>Signed in as <b id=\"me\">") + Html::escape(me) +
                QStringLiteral("</b></p>\n<form method=\"post\">\n<p>Subject: <input "
                               "name=\"subject\" size=\"60\"></p>\n<p><textarea name=\"message\" "
                               "rows=\"8\" cols=\"60\"></textarea></p>\n<p><input "
                               "type=\"submit\" value=\"Send\"></p>\n</form>\n");
    c += notes.html();
    return TodayLayout::page(site, QStringLiteral("Contact ") + userId + QStringLiteral(" | eBay"),
                             c);
}

// --- home ----------------------------------------------------------------------------------

HttpResponse homePage(const TodaySite &site)
{
    QString c = QStringLiteral("<h2>Welcome to ") + Html::escape(site.wwwHost) +
                QStringLiteral("</h2>\n<p>Today's pages of ") + Html::escape(site.classic->name) +
                QStringLiteral(" in the sandbox.</p>\n<h3>Featured sellers</h3>\n<ul>\n");
    for (const char *seller : {"sunnyfinds", "oldtownattic"}) {
        c += QStringLiteral("<li><a href=\"") +
             Html::escape(
                 TodayLayout::address(site, QStringLiteral("/usr/") + QLatin1String(seller))) +
             QStringLiteral("\">") + QLatin1String(seller) + QStringLiteral("</a></li>\n");
    }
    c += QStringLiteral("</ul>\n");
    return TodayLayout::page(site,
                             QStringLiteral("eBay ") + site.wwwHost + QStringLiteral(" - Home"), c);
}

// A member's lookup page: who, and which of the four.
struct Lookup
{
    QString userId;
    MemberOutcomes::Page page = MemberOutcomes::Page::Seller;
};

// The three lookup pages of today's sites; none for other paths.
std::optional<Lookup> lookupOf(const QByteArray &path, const QByteArray &rawQuery)
{
    using MemberOutcomes::Page;
    const FormData query = FormData::parse(rawQuery);
    if (path == "/sch/i.html")
        return Lookup{query.value(QStringLiteral("_ssn")), Page::Seller};
    if (path.startsWith("/usr/"))
        return Lookup{userFromPath(path, "/usr/"), Page::Bidder};
    if (path.startsWith("/fdbk/feedback_profile/")) {
        const bool left = parseFilter(query.value(QStringLiteral("filter"))).page ==
                          FeedbackFilter::Page::GivenByMe;
        return Lookup{userFromPath(path, "/fdbk/feedback_profile/"),
                      left ? Page::FeedbackLeft : Page::FeedbackReceived};
    }
    return std::nullopt;
}

// Since mid-2026 ended and sold listings are shown to signed-in visitors only.
bool needsSignIn(const HttpRequest &request, const Lookup &lookup)
{
    if (lookup.page != MemberOutcomes::Page::Seller ||
        !TodaySignIn::signedInUser(request).isEmpty())
        return false;
    const FormData query = FormData::parse(request.query);
    return query.value(QStringLiteral("LH_Complete")) == QLatin1String("1") ||
           query.value(QStringLiteral("LH_Sold")) == QLatin1String("1");
}

// What stands before a lookup page: a wall for the member, the sign-in for ended listings,
// or the member's special outcome. None: the page itself.
std::optional<HttpResponse> beforeLookup(const TodaySite &site, const HttpRequest &request,
                                         const Lookup &lookup)
{
    const QString asked = TodayLayout::address(site, QString::fromUtf8(request.pathAndQuery()));
    switch (BotWall::forMember(lookup.userId)) {
    case BotWall::Wall::BrowserCheck:
        if (request.cookie(BotWall::checkedCookie) != "1")
            return BotWall::toBrowserCheck(site, asked);
        break;
    case BotWall::Wall::StuckBrowserCheck:
        return BotWall::toBrowserCheck(site, asked);
    case BotWall::Wall::RateWall:
        return BotWall::rateWallPage(asked);
    case BotWall::Wall::DailyLimit:
        return BotWall::toDailyLimit(site);
    case BotWall::Wall::None:
        break;
    }
    if (needsSignIn(request, lookup))
        return HttpResponse::redirect(TodaySignIn::address(site, asked));
    const MemberOutcomes::Places places{TodayLayout::address(site, QStringLiteral("/")),
                                        TodaySignIn::address(site, asked), site.classic->name,
                                        BotWall::captchaAddress(site, asked)};
    return MemberOutcomes::answer(lookup.userId, lookup.page, places);
}

// Where the browser check goes on to: the page it was put before, unless that is a
// "stuckcheck-" member's, whose check never ends.
QString browserCheckGoesOnTo(const TodaySite &site, const QString &ru)
{
    const QString target = TodaySignIn::returnAddress(site, ru);
    const QUrl url(target);
    const auto lookup =
        lookupOf(url.path(QUrl::FullyEncoded).toLatin1(), url.query(QUrl::FullyEncoded).toLatin1());
    if (lookup && BotWall::forMember(lookup->userId) == BotWall::Wall::StuckBrowserCheck)
        return {};
    return target;
}

// The browser check and the security check, under /splashui/.
HttpResponse splashPage(const TodaySite &site, const HttpRequest &request, SandboxState &state)
{
    const QByteArray &path = request.path;
    if (path == BotWall::captchaSubmitPath) {
        if (request.method != "POST")
            return HttpResponse::errorPage(405);
        // Passing the check sets nothing: a "captcha-" member meets it again.
        const FormData form = FormData::parse(request.body, true);
        return HttpResponse::redirect(
            TodaySignIn::returnAddress(site, form.value(QStringLiteral("ru"))));
    }
    if (path != BotWall::browserCheckPath && path != BotWall::captchaPath)
        return HttpResponse::errorPage(404);
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    const FormData query = FormData::parse(request.query);
    if (path == BotWall::captchaPath)
        return BotWall::captchaPage(site, query);
    const QString ru = query.value(QStringLiteral("ru"));
    return BotWall::browserCheckPage(
        site, query, browserCheckGoesOnTo(site, ru),
        BotWall::browserCheckLastsMs(state, ru, QDateTime::currentMSecsSinceEpoch()));
}

HttpResponse wwwHost(const TodaySite &site, const HttpRequest &request, SandboxState &state)
{
    const QByteArray &path = request.path;
    if (path.startsWith("/splashui/"))
        return splashPage(site, request, state);
    if (request.method == "GET" || request.method == "HEAD") {
        if (const auto lookup = lookupOf(path, request.query)) {
            if (auto answer = beforeLookup(site, request, *lookup))
                return *answer;
        }
    }
    if (path == "/cnt/intermediatedFAQ")
        return contactPage(site, request);
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    if (path == "/" || path == "/index.html")
        return homePage(site);
    if (path == "/sch/i.html")
        return itemsForSale(site, request);
    if (path.startsWith("/usr/"))
        return profilePage(site, request, state);
    if (path.startsWith("/fdbk/feedback_profile/"))
        return feedbackPage(site, request, state);
    return HttpResponse::errorPage(404);
}

} // namespace

HttpResponse answer(const HttpRequest &request, SandboxState &state)
{
    const TodayHost host = classifyTodayHost(request.host);
    switch (host.role) {
    case TodayRole::Site:
        return wwwHost(*host.site, request, state);
    case TodayRole::SignIn:
        return TodaySignIn::answer(*host.site, request);
    case TodayRole::Contact:
        if (request.path == "/ws/eBayISAPI.dll")
            return contactPage(*host.site, request);
        break;
    case TodayRole::Pages:
        if (request.path == BotWall::dailyLimitPath)
            return BotWall::dailyLimitPage(*host.site);
        break;
    case TodayRole::Unknown:
        break;
    }
    return HttpResponse::errorPage(404);
}

} // namespace sandbox::TodayPages
