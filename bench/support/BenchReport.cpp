#include "BenchReport.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
double monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}
} // namespace

double BenchReport::msSinceLaunch()
{
    bool ok = false;
    const qlonglong t0 = qEnvironmentVariable("LOOKWELL_BENCH_T0").toLongLong(&ok);
    if (!ok)
        return -1;
    return (monotonicNs() - double(t0)) / 1e6;
}

double BenchReport::nowMs()
{
    return monotonicNs() / 1e6;
}

void BenchReport::line(const QString &key, const QString &value)
{
    std::fprintf(stdout, "BENCH %s=%s\n", qPrintable(key), qPrintable(value));
    std::fflush(stdout);
}

void BenchReport::figure(const QString &key, double milliseconds)
{
    line(key, QString::number(milliseconds, 'f', 2));
}

void BenchReport::whenStdinCloses(QObject *context, void (*callback)())
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, callback] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            notifier->setEnabled(false);
            callback();
        }
    });
}
