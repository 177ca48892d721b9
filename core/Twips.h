#pragma once

#include <QRect>

// Window geometry in twips (15 twips per device-independent pixel).
namespace Twips {
inline constexpr int perPixel = 15;
int toPixels(int twips);
int fromPixels(int pixels);
QRect toPixels(const QRect &twips);
} // namespace Twips
