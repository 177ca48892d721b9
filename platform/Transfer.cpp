#include "Transfer.h"

Transfer::~Transfer() = default;

void Transfer::Execute(const QString &url)
{
    Execute(url, QStringLiteral("GET"), {}, {});
}
