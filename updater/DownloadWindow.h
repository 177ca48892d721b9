#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MessageBoxes;
class QCloseEvent;
class QEventLoop;
class QFile;
class QKeyEvent;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class Transfer;

// The download window: fetches one address into one file with a resumable range request,
// showing progress, and asks the user through message boxes when something goes wrong.
class DownloadWindow final : public QWidget
{
    Q_OBJECT

public:
    // Runs on the completed partial file before it replaces the destination; false rejects it.
    using AcceptanceCheck = std::function<bool(const QString &completedFile)>;
    // Runs once the window shows, before the file is asked for: the most bytes the file may
    // have, or nothing when it is not to be fetched at all.
    using SizeAllowance = std::function<std::optional<qint64>()>;
    // Free bytes on the volume that holds a folder.
    using FreeSpace = std::function<double(const QString &folder)>;
    // Seconds on a clock that never runs back.
    using Clock = std::function<double()>;

    // Uses transfer for its requests (a network one when null) and boxes for its messages.
    explicit DownloadWindow(Transfer *transfer = nullptr, MessageBoxes *boxes = nullptr,
                            QWidget *parent = nullptr);
    ~DownloadWindow() override;

    // True when the whole file arrived and now stands at destination; the destination is
    // otherwise left as it was. Without an allowance a file may have up to 2 GiB.
    bool download(const QString &url, const QString &destination, const QString &userName,
                  const QString &password, const AcceptanceCheck &check = {},
                  const SizeAllowance &allowance = {});

    void setAnimationFile(const QString &path);
    void setFreeSpace(const FreeSpace &freeSpace);
    void setClock(const Clock &clock);
    MessageBoxes *messageBoxes() const { return m_boxes; }
    Transfer *transfer() const { return m_transfer; }
    // The user cancelled the last download (Cancel, Escape or closing the window).
    bool wasCancelled() const { return m_userCancelled; }
    // A file the server does not have is only noted (wasNotFound) instead of told in a box of
    // its own, so that a caller fetching many files can name them all at once.
    void setCollectsMissingFiles(bool collects) { m_collectsMissing = collects; }
    // The server did not have the file of the last download.
    bool wasNotFound() const { return m_notFound; }

Q_SIGNALS:
    // The user cancelled while a download runs: whatever the acceptance check fetches must
    // stop too.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Answer
    {
        Transfer,   // go on with the body
        Completion, // straight to the completion check
    };
    enum class Completion
    {
        Done,
        Failed,
        Retry,
    };

    void buildControls();
    void onCancel();
    QString startAnimation(); // empty, or why it cannot play
    void closeAnimation();
    void centreOnScreen();
    void letEventsRun();

    bool allowFetch(const SizeAllowance &allowance);
    Answer requestAnswer(const QString &url, const QString &destination, const QString &userName,
                         const QString &password);
    bool waitWhileExecuting();
    Answer checkAnswerCode();
    Answer readLength(const QString &destination);
    void transferBody(const QString &destination);
    bool openPartialFile(QFile &file, const QString &destination);
    void showProgress();
    Completion completeAttempt(const QString &destination, const AcceptanceCheck &check);
    void fileError(int number, const QString &description);
    void preFileError(const QString &description);
    void setLabel(QLabel *label, const QString &text);

    Transfer *m_transfer = nullptr;
    MessageBoxes *m_boxes = nullptr;

    QLabel *m_statusLabel = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QLabel *m_timeLeftCaption = nullptr;
    QLabel *m_timeLeftLabel = nullptr;
    QLabel *m_destinationCaption = nullptr;
    QLabel *m_destinationLabel = nullptr;
    QLabel *m_rateCaption = nullptr;
    QLabel *m_rateLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_animation = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_icon = nullptr;
    QMovie *m_movie = nullptr;

    QString m_animationFile;
    FreeSpace m_freeSpace;
    Clock m_clock;
    QElapsedTimer m_monotonic;
    QElapsedTimer m_sinceEvents;
    QPointer<QEventLoop> m_wait;

    // Per call.
    bool m_running = false;
    bool m_closingSelf = false;
    bool m_cancel = false;
    bool m_userCancelled = false;
    bool m_collectsMissing = false;
    bool m_notFound = false;
    bool m_resume = false;
    qint32 m_offset = 0;
    qint32 m_total = 0;
    qint64 m_allowed = 0; // the most bytes this file may have
    double m_startTime = 0;
    float m_timeLeft = 0;
    QString m_destinationName;
    QString m_sourceName;
    QString m_partial;
};
