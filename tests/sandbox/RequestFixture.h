#pragma once

#include "HttpRequest.h"

// Builds parsed requests for router tests the way the server would receive them.
namespace fixture {

// "GET http://host/path HTTP/1.1" with Host, as a proxy client sends it.
sandbox::HttpRequest proxyGet(const QString &url, const sandbox::HeaderList &headers = {});
sandbox::HttpRequest proxyPost(const QString &url, const QByteArray &body);
sandbox::HttpRequest fromRaw(const QByteArray &raw);
// "GET /path HTTP/1.1" with Host, as it arrives inside a TLS tunnel to an https:// address;
// a POST when body is not empty.
sandbox::HttpRequest tunnelled(const QString &url, const sandbox::HeaderList &headers = {},
                               const QByteArray &body = {});

} // namespace fixture
