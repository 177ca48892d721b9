#include "MakerSite.h"

#include "Html.h"
#include "UpdateFolder.h"

namespace sandbox::MakerSite {

namespace {

const char updatesPrefix[] = "/downloads/updates/";

QString makerPage(const QString &title, const QString &content)
{
    const QString bar = QStringLiteral(
        "<div class=\"bar\" style=\"background:#dfe8d8;border-color:#465\"><span class=\"site\" "
        "style=\"color:#354\">Tessaly Software</span><a href=\"/\">Home</a>"
        "<a href=\"/LookwellUpdate.html\">Lookwell Pro updates</a>"
        "<a href=\"mailto:feedback@tessaly.example\">Feedback</a></div>\n");
    return Html::document(title,
                          bar + QStringLiteral("<main>\n") + content + QStringLiteral("</main>\n"));
}

} // namespace

QString versionPage(const QString &version)
{
    // The version text goes in as given: the client reads it byte for byte.
    return QStringLiteral("<html><head><title>Lookwell Pro Version</title></head>\n<body>\n"
                          "<p>Current release of Lookwell Pro:</p>\n<p>Version =") +
           version + QStringLiteral("+</p>\n</body></html>\n");
}

HttpResponse answer(const HttpRequest &request, SandboxState &state, bool honourRanges)
{
    const QByteArray &path = request.path;
    if (path.startsWith(updatesPrefix)) {
        return UpdateFolder::serve(request, state.config.updatesDir,
                                   path.mid(static_cast<qsizetype>(sizeof(updatesPrefix)) - 1),
                                   honourRanges);
    }
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    if (path == "/LookwellProVersion.html")
        return HttpResponse::html(200, versionPage(state.config.announceVersion));
    if (path == "/LookwellProNewInstall.html") {
        ++state.newInstallHits;
        return HttpResponse::html(
            200, makerPage(QStringLiteral("Thank you for installing Lookwell Pro"),
                           QStringLiteral("<h2>Thank you for installing Lookwell Pro</h2>\n"
                                          "<p>Installation number ") +
                               QString::number(state.newInstallHits) +
                               QStringLiteral(" counted.</p>\n")));
    }
    if (path == "/LookwellUpdate.html") {
        const QString v = Html::escape(state.config.announceVersion);
        return HttpResponse::html(
            200, makerPage(QStringLiteral("Lookwell Pro ") + state.config.announceVersion +
                               QStringLiteral(" - What's new"),
                           QStringLiteral("<h2>Lookwell Pro ") + v +
                               QStringLiteral("</h2>\n<ul>\n<li>Faster lookups on every site</li>\n"
                                              "<li>Refreshed welcome page</li>\n<li>Small fixes"
                                              "</li>\n</ul>\n<p>Choose \"Auto-update now\" in "
                                              "Lookwell Pro to install it.</p>\n")));
    }
    if (path == "/" || path == "/index.html")
        return HttpResponse::html(
            200,
            makerPage(QStringLiteral("Tessaly Software"),
                      QStringLiteral("<h2>Tessaly Software</h2>\n<p>Useful utilities for "
                                     "online auction users.</p>\n<ul>\n<li><a "
                                     "href=\"/LookwellUpdate.html\">Lookwell Pro</a>: four "
                                     "lookup pages at once</li>\n<li><a "
                                     "href=\"/products.html\">All products</a></li>\n</ul>\n")));
    if (path == "/products.html")
        return HttpResponse::html(
            200, makerPage(QStringLiteral("Products - Tessaly Software"),
                           QStringLiteral("<h2>Products</h2>\n<p>Lookwell Pro, Renewel.</p>\n"
                                          "<p><a href=\"/\">Home</a></p>\n")));
    return HttpResponse::errorPage(404);
}

} // namespace sandbox::MakerSite
