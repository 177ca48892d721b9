#include "TodayFactBlocks.h"

#include "Html.h"
#include "TodayLayout.h"

namespace sandbox::TodayFactBlocks {

namespace {

QString topLine(const TodaySite &site, const QString &userId, const TodayFacts::Facts &facts)
{
    return QStringLiteral("<li><div class=\"userTopLine\"><a href=\"/usr/") +
           Html::escape(TodayLayout::encoded(userId)) + QStringLiteral("\">") +
           Html::escape(userId) + QStringLiteral("</a>&nbsp;(<p>") +
           TodayLayout::count(site, facts.profile.score) +
           QStringLiteral("</p><span class=\"starIcon\"></span><p>)&nbsp;</p></div></li>\n");
}

QString shareLine(const TodayFacts::Facts &facts)
{
    // The help bubble's "100%" is part of the live page's text, whatever the share.
    return QStringLiteral("<li><div class=\"positiveFeedbackText\"><span>Positive Feedback (last "
                          "12 months): ") +
           facts.share() +
           QStringLiteral("</span><span class=\"bubble-help\">Percentage of positive ratings out "
                          "of all ratings. 100%</span></div></li>\n");
}

QString memberSinceLine(const TodaySite &site, const TodayFacts::Facts &facts)
{
    return QStringLiteral("<li><span>Member since: ") +
           TodayLayout::shortDate(site, facts.profile.memberSince) + QStringLiteral(" in ") +
           Html::escape(site.country) + QStringLiteral("</span></li>\n");
}

QString userDetails(const TodaySite &site, const QString &userId, const TodayFacts::Facts &facts)
{
    QString c = QStringLiteral("<section class=\"userDetails\"><ul>\n") +
                topLine(site, userId, facts) + shareLine(facts) + memberSinceLine(site, facts);
    if (facts.topRated())
        c += QStringLiteral("<li><span>Top-rated seller:</span>One of eBay's most reputable "
                            "sellers.</li>\n");
    return c + QStringLiteral("</ul></section>\n");
}

// A count in the table; the live page writes none as "-".
QString ratingCell(const TodaySite &site, int count)
{
    return QStringLiteral("<td><button type=\"button\">") +
           (count == 0 ? QStringLiteral("-") : TodayLayout::count(site, count)) +
           QStringLiteral("</button></td>");
}

QString ratingsTable(const TodaySite &site, const TodayFacts::Facts &facts)
{
    QString c = QStringLiteral("<table><thead><tr><th scope=\"col\"></th>");
    for (const int months : TodayFacts::periodMonths)
        c += QStringLiteral("<th scope=\"col\"><span>") + QString::number(months) +
             (months == 1 ? QStringLiteral(" month") : QStringLiteral(" months")) +
             QStringLiteral("</span></th>");
    c += QStringLiteral("</tr></thead>\n<tbody>\n");
    static const QList<QPair<const char *, int TodayFacts::RatingCounts::*>> rows = {
        {"Positive", &TodayFacts::RatingCounts::positive},
        {"Neutral", &TodayFacts::RatingCounts::neutral},
        {"Negative", &TodayFacts::RatingCounts::negative}};
    for (const auto &row : rows) {
        c += QStringLiteral("<tr><th scope=\"row\">") + QLatin1String(row.first) +
             QStringLiteral("</th>");
        for (const TodayFacts::RatingCounts &counts : facts.periods)
            c += ratingCell(site, counts.*row.second);
        c += QStringLiteral("</tr>\n");
    }
    return c + QStringLiteral("</tbody></table>\n");
}

// One "About" pair: the grey label and the bold value.
QString aboutPair(const QString &label, const QString &value)
{
    return QStringLiteral("<span><span class=\"SECONDARY\">") + label +
           QStringLiteral("</span><span class=\"BOLD\">") + Html::escape(value) +
           QStringLiteral("</span></span>");
}

} // namespace

QString feedbackHead(const TodaySite &site, const QString &userId, const TodayFacts::Facts &facts)
{
    return userDetails(site, userId, facts) + ratingsTable(site, facts);
}

QString sellerCard(const TodaySite &site, const TodayFacts::Facts &facts, qsizetype itemsSold)
{
    return QStringLiteral("<div class=\"str-seller-card__store-stats-content\"><div><a "
                          "class=\"str-seller-card__feedback-link\" href=\"#\"><span "
                          "class=\"str-text-span BOLD\">") +
           facts.share() +
           QStringLiteral("</span> positive feedback</a></div><div><span class=\"str-text-span "
                          "BOLD\">") +
           TodayLayout::count(site, itemsSold) +
           QStringLiteral("</span> items sold</div></div>\n<section "
                          "class=\"str-about-description__seller-info\">") +
           aboutPair(QStringLiteral("Location:"), site.country) +
           aboutPair(QStringLiteral("Member since:"),
                     TodayLayout::longDate(facts.profile.memberSince)) +
           QStringLiteral("</section>\n");
}

QString countHeading(const TodaySite &site, qsizetype results, const QString &userId)
{
    return QStringLiteral("<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">") +
           TodayLayout::count(site, results) + QStringLiteral("</span> results for ") +
           Html::escape(userId) + QStringLiteral("</h1>\n");
}

} // namespace sandbox::TodayFactBlocks
