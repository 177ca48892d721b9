#include "Hosts.h"

QString Hosts::text(const char *value)
{
    return QString::fromLatin1(value);
}
