#include "WindowPlacement.h"

#include <QDataStream>

namespace {
// The header saveGeometry has written since Qt 4.2; the frames follow it in every version.
constexpr quint32 geometryMagic = 0x1D9D0CB;
} // namespace

QString WindowPlacement::encode(const QByteArray &geometry)
{
    return QString::fromLatin1(geometry.toBase64());
}

std::optional<QByteArray> WindowPlacement::decode(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}

std::optional<WindowPlacement::SavedFrame> WindowPlacement::readFrame(const QByteArray &geometry)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    SavedFrame saved;
    stream >> magic >> majorVersion >> minorVersion >> saved.frame >> saved.normal;
    if (stream.status() != QDataStream::Ok || magic != geometryMagic || majorVersion < 1)
        return std::nullopt;
    return saved;
}

bool WindowPlacement::isOnAnyScreen(const QRect &frame, const QList<QRect> &availableAreas)
{
    if (!frame.isValid())
        return false;
    for (const QRect &area : availableAreas) {
        if (area.intersects(frame))
            return true;
    }
    return false;
}

QPoint WindowPlacement::cascaded(const QRect &previousFrame, const QRect &availableArea, int step)
{
    const QRect next = previousFrame.translated(step, step);
    // A window too large for the area still steps aside rather than cover the one before.
    if (availableArea.contains(next) || previousFrame.topLeft() == availableArea.topLeft())
        return next.topLeft();
    return availableArea.topLeft();
}
