#include "SignatureCheck.h"

#include "HttpAnswer.h"
#include "NetworkTransfer.h"

#include <QEventLoop>

namespace {

// A signature file is four short lines; anything larger is not one.
constexpr int MaxSignatureBytes = 16 * 1024;
constexpr int SignatureTimeoutSeconds = 30;

} // namespace

SignatureCheck::SignatureCheck(const QString &publicKey, const QVersionNumber &installedRelease,
                               Transfer *transfer, QObject *parent)
    : QObject(parent)
    , m_key(Minisign::parsePublicKey(publicKey))
    , m_stampCheck(installedRelease)
    , m_transfer(transfer ? transfer : new NetworkTransfer(this))
{
    m_transfer->setRequestTimeout(SignatureTimeoutSeconds);
}

bool SignatureCheck::accept(const QString &sourceUrl, const QString &file, const QString &fileName,
                            bool mainProgram, QString *reason)
{
    if (!m_key) {
        *reason = tr("This updater has no valid key of the maker to check the files with.");
        return false;
    }
    const auto signature = fetchSignature(sourceUrl + QLatin1String(".minisig"), reason);
    if (!signature)
        return false;
    const Minisign::Result result = Minisign::verifyFile(file, *signature, *m_key);
    if (result.verdict != Minisign::Verdict::Valid) {
        *reason = Minisign::describe(result.verdict);
        return false;
    }
    const ReleaseStamp stamp = ReleaseStamp::fromTrustedComment(result.trustedComment);
    const ReleaseStampCheck::Verdict verdict = m_stampCheck.judge(stamp, fileName, mainProgram);
    if (verdict != ReleaseStampCheck::Verdict::Accepted) {
        *reason = m_stampCheck.describe(verdict, stamp);
        return false;
    }
    return true;
}

std::optional<QByteArray> SignatureCheck::fetchSignature(const QString &url, QString *reason)
{
    QEventLoop loop;
    bool finished = false;
    bool failed = false;
    connect(m_transfer, &Transfer::stateChanged, &loop, [&](int state) {
        // The answer's headers are enough to start; readChunk waits for the rest.
        if (!finished) {
            finished = true;
            failed = state == Transfer::Error;
            loop.quit();
        }
    });
    m_transfer->execute(url);
    if (!finished)
        loop.exec();
    m_transfer->disconnect(&loop);

    const QString code = HttpAnswer::statusCode(m_transfer->header());
    if (failed || code != QLatin1String("200")) {
        m_transfer->cancel();
        if (!failed)
            *reason = tr("Its signature could not be fetched (the server answered %1).")
                          .arg(code.isEmpty() ? tr("nothing") : code);
        else if (m_transfer->errorString().isEmpty())
            *reason = tr("Its signature could not be fetched.");
        else
            *reason = tr("Its signature could not be fetched. %1").arg(m_transfer->errorString());
        return std::nullopt;
    }
    QByteArray signature;
    for (;;) {
        const QByteArray chunk = m_transfer->readChunk(4096, Transfer::ByteChunk);
        if (chunk.isEmpty())
            break;
        signature += chunk;
        if (signature.size() > MaxSignatureBytes) {
            m_transfer->cancel();
            *reason = tr("Its signature file is damaged.");
            return std::nullopt;
        }
    }
    m_transfer->cancel();
    return signature;
}
