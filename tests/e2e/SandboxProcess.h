#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

// One request as the sandbox marketplace logged it.
struct LoggedRequest
{
    QString method;
    QString url; // absolute, as the client addressed it
    QJsonObject headers;
    QByteArray body; // decoded when the log holds it as base64
    int status = 0;

    QString header(const QString &name) const; // case-insensitive, empty when missing
};

// Runs build/bin/sandbox-marketplace (found through LOOKWELL_BIN_DIR) on a free loopback
// port with its own request log and its own certificate authority for today's pages over
// HTTPS, for end-to-end tests. Stops it when destroyed.
class SandboxProcess final
{
public:
    SandboxProcess();
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess &) = delete;
    SandboxProcess &operator=(const SandboxProcess &) = delete;

    // Extra command-line options, e.g. {"--updates", dir, "--announce-version", "1.0.1"}.
    bool start(const QStringList &options = {}, int timeoutMs = 10000);
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    QUrl proxyUrl() const; // http://127.0.0.1:PORT, for http_proxy
    QNetworkProxy proxy() const;
    QString logPath() const;
    // Adds http_proxy and https_proxy (and clears no_proxy) for a program started under test.
    QProcessEnvironment environmentWithProxy(const QProcessEnvironment &base) const;

    // The run's authority, made fresh at start: QtNetwork clients add it to their request's
    // QSslConfiguration (Qt reads no trust from the environment).
    QString caPath() const;
    QList<QSslCertificate> caCertificates() const;
    // Makes HOME/.pki/nssdb trust the authority, for a web engine started with that HOME.
    // Needs certutil (Debian libnss3-tools).
    bool trustInHome(const QString &home, QString *error) const;

    QList<LoggedRequest> requests() const;
    bool waitForRequest(const std::function<bool(const LoggedRequest &)> &predicate,
                        int timeoutMs = 10000) const;

    // kind: "status", "drop", "no-resume" or "delay"; match: "/path" or "http://host/path"
    // prefix; times -1 for always.
    bool setFault(const QString &kind, const QString &match, qint64 value = 0, int times = -1);
    bool clearFaults();
    bool setAnnouncedVersion(const QString &version);
    QJsonObject state();

    // Closes its standard input and waits; returns its exit code, -1 when it crashed or hung.
    int stop(int timeoutMs = 10000);
    // The same through SIGTERM.
    int terminate(int timeoutMs = 10000);

private:
    QByteArray control(const QByteArray &method, const QByteArray &pathAndQuery, bool *ok);
    int waitForExit(int timeoutMs);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
