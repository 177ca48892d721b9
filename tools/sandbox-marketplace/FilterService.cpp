#include "FilterService.h"

#include "FormData.h"
#include "Html.h"
#include "MarketLayout.h"
#include "MemberData.h"
#include "MemberOutcomes.h"
#include "SiteTable.h"

namespace sandbox::FilterService {

namespace {

QString servicePage(const QString &title, const QString &content)
{
    const QString bar = QStringLiteral(
        "<div class=\"bar\" style=\"background:#334\"><span class=\"site\" style=\"color:#fff\">"
        "Wendover Robots</span><a style=\"color:#fc0\" href=\"http://www.wendoverrobots.example/\">"
        "Home</a><a style=\"color:#fc0\" href=\"http://www.wendoverrobots.example/tools.html\">"
        "Tools</a><a style=\"color:#fc0\" href=\"http://www.wendoverrobots.example/about.html\">"
        "About</a></div>\n");
    return Html::document(title,
                          bar + QStringLiteral("<main>\n") + content + QStringLiteral("</main>\n"));
}

QString form(const char *path, const QString &what)
{
    return QStringLiteral("<form method=\"post\" action=\"") + QLatin1String(path) +
           QStringLiteral("\"><p>") + what +
           QStringLiteral(" for User ID: <input name=\"user\"> <input type=\"submit\" "
                          "value=\"Show\"></p></form>\n");
}

HttpResponse criticalComments(const QString &userId, bool left)
{
    const QString who = left ? QStringLiteral("left by ") : QStringLiteral("for ");
    const QString title = QStringLiteral("Negative and neutral feedback ") + who + userId +
                          QStringLiteral(" - Wendover Robots");
    if (!MemberOutcomes::isFound(userId, left ? MemberOutcomes::Page::FeedbackLeft
                                              : MemberOutcomes::Page::FeedbackReceived)) {
        return HttpResponse::html(
            200, servicePage(QStringLiteral("No feedback found for ") + userId +
                                 QStringLiteral(" - Wendover Robots"),
                             QStringLiteral("<h2>No feedback found</h2>\n<p>The marketplace "
                                            "has no member <b>") +
                                 Html::escape(userId) + QStringLiteral("</b>.</p>\n")));
    }
    const SiteInfo &site = mainSite();
    const auto all = left ? MemberData::feedbackLeft(site.key, userId)
                          : MemberData::feedbackReceived(site.key, userId);
    QString rows;
    int shown = 0;
    for (const auto &c : all) {
        if (c.rating == Rating::Positive)
            continue;
        ++shown;
        rows += QStringLiteral("<tr>") +
                (c.rating == Rating::Negative ? QStringLiteral("<td class=\"neg\">Negative</td>")
                                              : QStringLiteral("<td class=\"neu\">Neutral</td>")) +
                QStringLiteral("<td>") + Html::escape(c.otherUser) + QStringLiteral("</td><td>") +
                MarketLayout::dateTime(c.when) + QStringLiteral("</td><td>") +
                Html::escape(c.text) + QStringLiteral("</td><td>") + QString::number(c.itemNumber) +
                QStringLiteral("</td></tr>\n");
    }
    QString content = QStringLiteral("<h2>Negative and neutral feedback ") + who +
                      QStringLiteral("<b>") + Html::escape(userId) + QStringLiteral("</b></h2>\n");
    content += QStringLiteral("<p>") + QString::number(shown) + QStringLiteral(" of ") +
               QString::number(all.size()) +
               QStringLiteral(" comments are negative or neutral. Positive comments are left out."
                              "</p>\n");
    content += QStringLiteral("<table class=\"list\" id=\"comments\">\n<tr><th>Rating</th><th>") +
               (left ? QStringLiteral("Left for") : QStringLiteral("From")) +
               QStringLiteral("</th><th>Date</th><th>Comment</th><th>Item #</th></tr>\n") + rows +
               QStringLiteral("</table>\n");
    return HttpResponse::html(200, servicePage(title, content));
}

} // namespace

QString userOfPost(const QByteArray &body)
{
    if (!body.startsWith("user="))
        return {};
    return textOf(body.mid(5));
}

HttpResponse filterHost(const HttpRequest &request)
{
    const bool neg = request.path == "/neg";
    const bool negLeft = request.path == "/negleft";
    if (neg || negLeft) {
        if (request.method == "POST") {
            const QString user = userOfPost(request.body);
            const MemberOutcomes::Places places{
                QStringLiteral("http://") + QLatin1String(Hosts::filterHome) + QStringLiteral("/"),
                {},
                QStringLiteral("Wendover Robots"),
                {}};
            const auto page = negLeft ? MemberOutcomes::Page::FeedbackLeft
                                      : MemberOutcomes::Page::FeedbackReceived;
            if (auto special = MemberOutcomes::answer(user, page, places))
                return *special;
            if (!user.isEmpty())
                return criticalComments(user, negLeft);
        } else if (request.method != "GET" && request.method != "HEAD") {
            return HttpResponse::errorPage(405);
        }
        const QString what = negLeft ? QStringLiteral("Negative feedback left")
                                     : QStringLiteral("Negative feedback received");
        return HttpResponse::html(200, servicePage(what + QStringLiteral(" - Wendover Robots"),
                                                   QStringLiteral("<h2>") + what +
                                                       QStringLiteral("</h2>\n") +
                                                       form(negLeft ? "/negleft" : "/neg", what)));
    }
    if (request.path == "/")
        return homeHost(request);
    return HttpResponse::errorPage(404);
}

HttpResponse homeHost(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    const QString links = QStringLiteral(
        "<ul>\n<li><a href=\"/tools.html\">Our tools</a></li>\n<li><a "
        "href=\"/about.html\">About us</a></li>\n<li><a "
        "href=\"http://feedback.wendoverrobots.example/neg\">Negative feedback finder</a></li>\n"
        "</ul>\n");
    if (request.path == "/" || request.path == "/index.html")
        return HttpResponse::html(
            200, servicePage(QStringLiteral("Wendover Robots"),
                             QStringLiteral("<h2>Wendover Robots</h2>\n<p>Little robots that read "
                                            "marketplace feedback so you do not have to.</p>\n") +
                                 links));
    if (request.path == "/tools.html")
        return HttpResponse::html(
            200, servicePage(QStringLiteral("Tools - Wendover Robots"),
                             QStringLiteral("<h2>Tools</h2>\n") +
                                 form("http://feedback.wendoverrobots.example/neg",
                                      QStringLiteral("Negative feedback received")) +
                                 form("http://feedback.wendoverrobots.example/negleft",
                                      QStringLiteral("Negative feedback left"))));
    if (request.path == "/about.html")
        return HttpResponse::html(
            200, servicePage(QStringLiteral("About - Wendover Robots"),
                             QStringLiteral("<h2>About us</h2>\n<p>A sandbox stand-in for the "
                                            "filter service.</p>\n") +
                                 links));
    return HttpResponse::errorPage(404);
}

} // namespace sandbox::FilterService
