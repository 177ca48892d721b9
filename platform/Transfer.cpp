#include "Transfer.h"

Transfer::~Transfer() = default;

void Transfer::execute(const QString &url)
{
    execute(url, QStringLiteral("GET"), {}, {});
}

void Transfer::setRequestDeadline(int seconds)
{
    m_deadlineSeconds = qMax(0, seconds);
}

void Transfer::setAnswerLimit(qint64 bytes)
{
    m_answerLimit = qMax<qint64>(0, bytes);
}

QString Transfer::errorString() const
{
    return {};
}
