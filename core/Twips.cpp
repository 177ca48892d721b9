#include "Twips.h"

#include <QtMath>

int Twips::toPixels(int twips)
{
    return qRound(twips / double(perPixel));
}

int Twips::fromPixels(int pixels)
{
    return pixels * perPixel;
}

QRect Twips::toPixels(const QRect &twips)
{
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
                 toPixels(twips.height()));
}
