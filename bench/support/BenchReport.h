#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// What the measured programs tell the driver: one "BENCH key=value" line per figure on
// standard output, flushed at once.
namespace BenchReport {

// Milliseconds since the driver started this process: it passes its monotonic clock in
// LOOKWELL_BENCH_T0 (nanoseconds) just before starting us. -1 without it.
double msSinceLaunch();
// Milliseconds on the monotonic clock, for intervals inside one process.
double nowMs();

void line(const QString &key, const QString &value);
void figure(const QString &key, double milliseconds);

// Runs callback once standard input reaches its end (the driver closing the pipe), so a
// program can stay up while its memory is read.
void whenStdinCloses(QObject *context, void (*callback)());

} // namespace BenchReport
