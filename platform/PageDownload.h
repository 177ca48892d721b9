#pragma once

#include <QObject>
#include <QString>

// A file that a page offers for saving instead of showing. The receiver of
// WebBrowser::downloadRequested decides at once, before its handler returns: saveTo or
// cancel; a download left undecided is dropped.
class PageDownload : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PageDownload() override;

    virtual QString address() const = 0;
    // The name the server or the address gives the file; it may hold anything.
    virtual QString suggestedFileName() const = 0;
    // Starts writing the file; it appears at path only once it is complete, in place of what
    // is there: a link there is replaced itself, never written through.
    virtual void saveTo(const QString &path) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    // total is -1 while unknown.
    void progressChanged(qint64 received, qint64 total);
    // Once, when the download has ended; error is empty when it was cancelled here.
    void finished(bool ok, const QString &error);
};
