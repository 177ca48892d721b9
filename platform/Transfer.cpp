#include "Transfer.h"

Transfer::~Transfer() = default;

void Transfer::execute(const QString &url)
{
    execute(url, QStringLiteral("GET"), {}, {});
}

QString Transfer::errorString() const
{
    return {};
}
