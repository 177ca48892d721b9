#include "SignatureCheck.h"

#include "HttpAnswer.h"
#include "NetworkTransfer.h"

#include <QEventLoop>
#include <QScopeGuard>

namespace {

// A signature file is four short lines; anything larger is not one.
constexpr int MaxSignatureBytes = 16 * 1024;
// The transfer stops what is left of a longer one; the reader above calls it damaged first.
constexpr qint64 SignatureAnswerLimit = 4 * MaxSignatureBytes;
constexpr int SignatureTimeoutSeconds = 30;
// However slowly it trickles in, a signature is given up after this long.
constexpr int SignatureDeadlineSeconds = 60;

} // namespace

SignatureCheck::SignatureCheck(const QString &publicKey, const ReleaseStampCheck &releases,
                               Transfer *transfer, QObject *parent)
    : QObject(parent)
    , m_key(Minisign::parsePublicKey(publicKey))
    , m_stampCheck(releases)
    , m_transfer(transfer ? transfer : new NetworkTransfer(this))
{
    m_transfer->setRequestTimeout(SignatureTimeoutSeconds);
    m_transfer->setRequestDeadline(SignatureDeadlineSeconds);
    m_transfer->setAnswerLimit(SignatureAnswerLimit);
}

void SignatureCheck::cancel()
{
    m_cancelled = true;
    // Wakes a read waiting for the next byte as well as the wait for the answer.
    m_transfer->cancel();
    if (m_wait)
        m_wait->quit();
}

bool SignatureCheck::fetch(const QString &sourceUrl, const QString &fileName, bool mainProgram,
                           QString *reason, ReleaseStamp *stamp)
{
    m_signature = {};
    if (!m_key) {
        *reason = tr("This updater has no valid key of the maker to check the files with.");
        return false;
    }
    const auto text = fetchSignature(sourceUrl + QLatin1String(".minisig"), reason);
    if (!text)
        return false;
    const Minisign::Signature signature = Minisign::readSignature(*text, *m_key);
    if (signature.verdict != Minisign::Verdict::Valid) {
        *reason = Minisign::describe(signature.verdict);
        return false;
    }
    ReleaseStamp named;
    const ReleaseStampCheck::Verdict verdict =
        m_stampCheck.judge(signature.trustedComment, fileName, mainProgram, &named);
    if (verdict != ReleaseStampCheck::Verdict::Accepted) {
        *reason = m_stampCheck.describe(verdict, named);
        return false;
    }
    m_signature = signature;
    if (stamp)
        *stamp = named;
    return true;
}

bool SignatureCheck::matches(const QString &file, QString *reason) const
{
    if (!m_key || m_signature.verdict != Minisign::Verdict::Valid) {
        *reason = tr("Its signature could not be fetched.");
        return false;
    }
    const Minisign::Verdict verdict = Minisign::verifyFile(file, m_signature, *m_key);
    if (verdict != Minisign::Verdict::Valid) {
        *reason = Minisign::describe(verdict);
        return false;
    }
    return true;
}

std::optional<QByteArray> SignatureCheck::fetchSignature(const QString &url, QString *reason)
{
    const QString cancelled = tr("The update was cancelled.");
    const auto notFetched = [this] {
        return m_transfer->errorString().isEmpty()
                   ? tr("Its signature could not be fetched.")
                   : tr("Its signature could not be fetched. %1").arg(m_transfer->errorString());
    };
    if (m_cancelled) {
        *reason = cancelled;
        return std::nullopt;
    }
    QEventLoop loop;
    m_wait = &loop;
    bool finished = false;
    bool failed = false;
    // Heard while the body is read too: a body that broke off or ran long is no signature.
    const QMetaObject::Connection states =
        connect(m_transfer, &Transfer::stateChanged, this, [&](int state) {
            if (state == Transfer::Error)
                failed = true;
            // The answer's headers are enough to start; readChunk waits for the rest.
            if (!finished) {
                finished = true;
                loop.quit();
            }
        });
    const auto stopListening = qScopeGuard([&states] { disconnect(states); });
    m_transfer->execute(url);
    if (!finished && !m_cancelled)
        loop.exec();
    m_wait = nullptr;
    if (m_cancelled) {
        *reason = cancelled;
        return std::nullopt;
    }

    const QString code = HttpAnswer::statusCode(m_transfer->header());
    if (failed || code != QLatin1String("200")) {
        m_transfer->cancel();
        if (!failed)
            *reason = tr("Its signature could not be fetched (the server answered %1).")
                          .arg(code.isEmpty() ? tr("nothing") : code);
        else
            *reason = notFetched();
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
    if (m_cancelled) {
        *reason = cancelled;
        return std::nullopt;
    }
    if (failed) {
        *reason = notFetched();
        return std::nullopt;
    }
    return signature;
}
