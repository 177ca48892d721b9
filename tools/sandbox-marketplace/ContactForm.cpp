#include "ContactForm.h"

#include "FormData.h"
#include "Html.h"
#include "MarketLayout.h"
#include "MemberData.h"
#include "SiteTable.h"

namespace sandbox::ContactForm {

namespace {

HttpResponse page(const QString &title, const QString &content)
{
    return HttpResponse::html(200, MarketLayout::page(mainSite(), title, content));
}

HttpResponse formPage()
{
    return page(
        QStringLiteral("Contact a member - eBay"),
        QStringLiteral("<h2>Contact a member</h2>\n<form method=\"post\" "
                       "action=\"/aw-cgi/eBayISAPI.dll\">\n<input type=\"hidden\" "
                       "name=\"MfcISAPICommand\" value=\"HandleContacteBayMember\">\n"
                       "<p>To (User ID): <input name=\"requested\"></p>\n<p>Your User ID: <input "
                       "name=\"requestor\"> Password: <input type=\"password\" "
                       "name=\"reqpass\"></p>\n<p>Send me a copy: <input type=\"checkbox\" "
                       "name=\"sendcopy\" value=\"YES\"></p>\n<p>Subject: <input "
                       "name=\"subject\" size=\"60\"></p>\n<p><textarea name=\"message\" "
                       "rows=\"8\" cols=\"60\"></textarea></p>\n<p><input type=\"submit\" "
                       "value=\"Send\"></p>\n</form>\n"));
}

HttpResponse refusal(const QString &reason)
{
    return page(QStringLiteral("Message not sent - eBay"),
                QStringLiteral("<h2>Your message was not sent</h2>\n<p>") + reason +
                    QStringLiteral("</p>\n<p>Please go back and correct the form.</p>\n"));
}

} // namespace

HttpResponse answer(const HttpRequest &request, const QString &password)
{
    if (request.path != "/aw-cgi/eBayISAPI.dll")
        return HttpResponse::errorPage(404);
    if (request.method == "GET" || request.method == "HEAD")
        return formPage();
    if (request.method != "POST")
        return HttpResponse::errorPage(405);

    const FormData form = FormData::parse(request.body, true);
    if (form.value(QStringLiteral("MfcISAPICommand")) != QLatin1String("HandleContacteBayMember"))
        return refusal(QStringLiteral("The request could not be understood."));

    const QString subject = form.value(QStringLiteral("subject"));
    const QString message = form.value(QStringLiteral("message"));
    if (subject.isEmpty() || message.isEmpty() || subject.size() > 2000 || message.size() > 2000) {
        return page(QStringLiteral("Message not sent - eBay"),
                    QStringLiteral("<h2>Please correct your message</h2>\n<p>The subject and the "
                                   "message must each be between 1 and 2000 characters.</p>\n"));
    }
    const QString requestor = form.value(QStringLiteral("requestor"));
    const QString recipient = form.value(QStringLiteral("requested"));
    if (!MemberData::isKnownUser(requestor) || password.isEmpty() ||
        form.value(QStringLiteral("reqpass")) != password)
        return refusal(QStringLiteral("The User ID or password you entered is incorrect."));
    if (!MemberData::isKnownUser(recipient))
        return refusal(QStringLiteral("The member <b>") + Html::escape(recipient) +
                       QStringLiteral("</b> could not be found."));

    QString content = QStringLiteral("<h2>Thank you</h2>\n<p>Your email has been sent to <b>") +
                      Html::escape(recipient) + QStringLiteral("</b>.</p>\n");
    if (form.value(QStringLiteral("sendcopy")) == QLatin1String("YES"))
        content +=
            QStringLiteral("<p>A copy has been sent to your registered email address.</p>\n");
    return page(QStringLiteral("Email sent - eBay"), content);
}

} // namespace sandbox::ContactForm
