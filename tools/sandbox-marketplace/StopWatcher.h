#pragma once

#include <QObject>

class QSocketNotifier;

namespace sandbox {

// Emits stopRequested on SIGTERM or SIGINT (through a self-pipe, so the handler only
// writes one byte) and, when watching it, at end of standard input.
class StopWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit StopWatcher(QObject *parent = nullptr);
    ~StopWatcher() override;

    bool install(bool watchStdin, QString *error);

Q_SIGNALS:
    void stopRequested();

private:
    void onSignal();
    void onStdin();

    QSocketNotifier *m_signalNotifier = nullptr;
    QSocketNotifier *m_stdinNotifier = nullptr;
};

} // namespace sandbox
