#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// Where a window stood when it closed, kept as text in the settings store: the bytes of
// QWidget::saveGeometry, base64-encoded.
namespace WindowPlacement {
// Settings section and keys of the two windows that come back where they were.
inline constexpr char section[] = "Window";
inline constexpr char mainWindowKey[] = "MainGeometry";
inline constexpr char compactWindowKey[] = "CompactGeometry";

// The frame rectangles a saved state holds.
struct SavedFrame
{
    QRect frame;
    QRect normal;
};

QString encode(const QByteArray &geometry);
// The saved bytes; nothing for empty text or text that is not base64.
std::optional<QByteArray> decode(const QString &text);
// The frames of bytes written by saveGeometry; nothing when they are not such bytes.
std::optional<SavedFrame> readFrame(const QByteArray &geometry);
// Whether a window frame shows at least partly on one of the screens' available areas.
bool isOnAnyScreen(const QRect &frame, const QList<QRect> &availableAreas);
// Where a further window of the same size goes so that the one before it still shows: one step
// right and down from it, or the available area's top left corner when it would not fit there
// (unless the one before stands there).
QPoint cascaded(const QRect &previousFrame, const QRect &availableArea, int step);
} // namespace WindowPlacement
