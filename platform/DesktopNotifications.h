#pragma once

#include <QObject>
#include <QString>

// Notices through the desktop's notification service (org.freedesktop.Notifications on the
// session bus). The call never waits: where there is no such service, notShown tells so, and
// the program says it its own way.
class DesktopNotifications final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject *parent = nullptr);

    void notify(const QString &summary, const QString &body);

Q_SIGNALS:
    void notShown(const QString &summary, const QString &body);
};
