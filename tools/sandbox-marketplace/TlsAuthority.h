#pragma once

#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <optional>

namespace sandbox {

// A certificate authority made fresh for one run, and the server certificate it signs for
// every host the sandbox serves over HTTPS. Made with the openssl program into a folder of
// the run's own: ca.pem (for clients to trust), server.pem and server.key (mode 0600). The
// authority's key is deleted once it has signed, so nothing else can be signed with it, and
// its name constraints keep it to the marketplace's domains even where it is trusted.
class TlsAuthority final
{
public:
    static std::optional<TlsAuthority> create(const QString &dir, const QStringList &hosts,
                                              QString *error);

    QString caPath() const;
    QSslCertificate caCertificate() const { return m_ca; }
    // Server side of a tunnel: the chain (server, then authority), its key, HTTP/1.1 only.
    QSslConfiguration serverConfiguration() const { return m_server; }

private:
    QString m_dir;
    QSslCertificate m_ca;
    QSslConfiguration m_server;
};

// Every host name the sandbox answers over HTTPS.
QStringList tlsHosts();

} // namespace sandbox
