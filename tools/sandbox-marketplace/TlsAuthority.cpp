#include "TlsAuthority.h"

#include <QSslSocket>

#include "TodaySites.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslKey>

namespace sandbox {

namespace {

constexpr int validDays = 30;
const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool runOpenssl(const QString &dir, const QStringList &arguments, QString *error)
{
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted()) {
        *error =
            QStringLiteral("cannot run openssl (Debian package openssl): ") + openssl.errorString();
        return false;
    }
    openssl.closeWriteChannel();
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.value(0), QString::fromLocal8Bit(openssl.readAll()).trimmed());
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ecKeyOptions()
{
    return QStringLiteral("ec_paramgen_curve:prime256v1");
}

} // namespace

QStringList tlsHosts()
{
    QStringList hosts;
    for (const TodaySite &site : todaySites()) {
        hosts << site.wwwHost << site.signinHost << site.contactHost << site.pagesHost;
    }
    hosts.removeDuplicates();
    return hosts;
}

std::optional<TlsAuthority> TlsAuthority::create(const QString &dir, const QStringList &hosts,
                                                 QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    const QDir folder(dir);
    if (!folder.mkpath(QStringLiteral(".")) ||
        !QFile::setPermissions(dir, ownerOnly | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make the folder ") + dir;
        return std::nullopt;
    }
    // Whatever an earlier run left goes, so a stale authority is never served or trusted.
    const QStringList files = {QStringLiteral("ca.pem"),     QStringLiteral("ca.key"),
                               QStringLiteral("server.pem"), QStringLiteral("server.key"),
                               QStringLiteral("server.csr"), QStringLiteral("server.ext")};
    for (const QString &name : files)
        QFile::remove(folder.filePath(name));

    QStringList constraints;
    QStringList names;
    for (const QString &host : hosts) {
        names << QStringLiteral("DNS:") + host;
        // Each host's registrable domain: "www.ebay.co.uk" -> "ebay.co.uk".
        const int dot = static_cast<int>(host.indexOf(QLatin1Char('.')));
        const QString constraint = QStringLiteral("permitted;DNS:") + host.mid(dot + 1);
        if (!constraints.contains(constraint))
            constraints << constraint;
    }
    const QString serial = QString::number(QRandomGenerator::system()->generate64(), 16);
    const QString days = QString::number(validDays);

    QStringList caArgs = {QStringLiteral("req"),
                          QStringLiteral("-x509"),
                          QStringLiteral("-new"),
                          QStringLiteral("-newkey"),
                          QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          ecKeyOptions(),
                          QStringLiteral("-nodes"),
                          QStringLiteral("-keyout"),
                          QStringLiteral("ca.key"),
                          QStringLiteral("-out"),
                          QStringLiteral("ca.pem"),
                          QStringLiteral("-days"),
                          days,
                          QStringLiteral("-set_serial"),
                          QStringLiteral("0x") + serial,
                          QStringLiteral("-subj"),
                          QStringLiteral("/O=Lookwell sandbox/CN=Lookwell sandbox CA ") + serial,
                          QStringLiteral("-addext"),
                          QStringLiteral("basicConstraints=critical,CA:TRUE,pathlen:0"),
                          QStringLiteral("-addext"),
                          QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")};
    if (!constraints.isEmpty())
        caArgs << QStringLiteral("-addext")
               << QStringLiteral("nameConstraints=critical,") + constraints.join(QLatin1Char(','));
    if (!runOpenssl(dir, caArgs, error))
        return std::nullopt;

    QFile ext(folder.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        *error = ext.errorString();
        return std::nullopt;
    }
    ext.write("basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=" +
              names.join(QLatin1Char(',')).toLatin1() + '\n');
    ext.close();

    const bool signedOk =
        runOpenssl(dir,
                   {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"), ecKeyOptions(),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                    QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.csr"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + hosts.value(0, QStringLiteral("sandbox"))},
                   error) &&
        runOpenssl(dir,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-set_serial"), QStringLiteral("0x1") + serial,
                    QStringLiteral("-days"), days, QStringLiteral("-extfile"),
                    QStringLiteral("server.ext"), QStringLiteral("-out"),
                    QStringLiteral("server.pem")},
                   error);
    QFile::remove(folder.filePath(QStringLiteral("ca.key")));
    QFile::remove(folder.filePath(QStringLiteral("server.csr")));
    QFile::remove(folder.filePath(QStringLiteral("server.ext")));
    if (!signedOk)
        return std::nullopt;
    QFile::setPermissions(folder.filePath(QStringLiteral("server.key")), ownerOnly);

    const auto ca = QSslCertificate::fromData(readFile(folder.filePath(QStringLiteral("ca.pem"))));
    const auto leaf =
        QSslCertificate::fromData(readFile(folder.filePath(QStringLiteral("server.pem"))));
    const QSslKey key(readFile(folder.filePath(QStringLiteral("server.key"))), QSsl::Ec);
    if (ca.size() != 1 || leaf.size() != 1 || key.isNull()) {
        *error = QStringLiteral("openssl wrote certificates that cannot be read");
        return std::nullopt;
    }

    TlsAuthority authority;
    authority.m_dir = dir;
    authority.m_ca = ca.first();
    authority.m_server = QSslConfiguration::defaultConfiguration();
    authority.m_server.setLocalCertificateChain({leaf.first(), ca.first()});
    authority.m_server.setPrivateKey(key);
    authority.m_server.setProtocol(QSsl::TlsV1_2OrLater);
    // Like the marketplace, ask the client for no certificate of its own: a request makes the
    // web engine search its certificate store and ask the program, seconds for every new host.
    authority.m_server.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Only HTTP/1.1 inside the tunnel: clients must not pick HTTP/2.
    authority.m_server.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    return authority;
}

QString TlsAuthority::caPath() const
{
    return QDir(m_dir).filePath(QStringLiteral("ca.pem"));
}

} // namespace sandbox
