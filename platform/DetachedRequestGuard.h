#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Watches the requests of the whole profile, also those that no page of a view stands behind,
// such as a worker's. One that names no page of the web, neither as its first party nor as its
// initiator (a worker started from a data: address, say), goes nowhere: it could carry what a
// local page read to anyone.
class DetachedRequestGuard final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    static bool allows(const QUrl &firstParty, const QUrl &initiator,
                       QWebEngineUrlRequestInfo::ResourceType type);
};
