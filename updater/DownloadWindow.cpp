#include "DownloadWindow.h"

#include "DisplayFormat.h"
#include "MessageBoxes.h"
#include "NetworkTransfer.h"
#include "NumberMask.h"
#include "PathParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int ValueLabelWidth = 320;
// The transfer control's own default: a silent server is given up after a minute.
constexpr int RequestTimeoutSeconds = 60;
// A file trickling in is given up after this long; the user may then resume it.
constexpr int RequestDeadlineSeconds = 30 * 60;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

DownloadWindow::DownloadWindow(Transfer *transfer, MessageBoxes *boxes, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_transfer(transfer ? transfer : new NetworkTransfer(this))
    , m_boxes(boxes ? boxes : new MessageBoxes(this))
    , m_animationFile(QCoreApplication::applicationDirPath() + QLatin1String("/DOWNLD2.AVI"))
    , m_freeSpace(&diskFreeBytes)
{
    setObjectName(QStringLiteral("FDownload"));
    m_transfer->setRequestTimeout(RequestTimeoutSeconds);
    m_transfer->setRequestDeadline(RequestDeadlineSeconds);
    m_monotonic.start();
    m_clock = [this] {
        return double(m_monotonic.elapsed()) / 1000.0;
    };
    buildControls();
    setWindowTitle(tr("Downloading Lookwell Pro Update"));
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::buildControls()
{
    m_statusLabel = makeLabel(this, "StatusLabel");
    m_sourceLabel = makeLabel(this, "SourceLabel");
    m_timeLeftCaption = makeLabel(this, "EstimatedTimeLeft", tr("Estimated time left:"));
    m_timeLeftLabel = makeLabel(this, "TimeLabel");
    m_destinationCaption = makeLabel(this, "DownloadTo", tr("Download to:"));
    m_destinationLabel = makeLabel(this, "ToLabel");
    m_rateCaption = makeLabel(this, "TransferRate", tr("Transfer rate:"));
    m_rateLabel = makeLabel(this, "RateLabel");
    for (QLabel *value : {m_sourceLabel, m_timeLeftLabel, m_destinationLabel, m_rateLabel})
        value->setFixedWidth(ValueLabelWidth);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 0);

    m_animation = makeLabel(this, "Animation1");
    m_animation->setFixedSize(272, 60);
    m_icon = makeLabel(this, "Image1");
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &DownloadWindow::onCancel);

    auto *top = new QHBoxLayout;
    top->addWidget(m_animation);
    top->addStretch();
    top->addWidget(m_icon, 0, Qt::AlignTop);

    auto *details = new QGridLayout;
    details->addWidget(m_timeLeftCaption, 0, 0);
    details->addWidget(m_timeLeftLabel, 0, 1);
    details->addWidget(m_destinationCaption, 1, 0);
    details->addWidget(m_destinationLabel, 1, 1);
    details->addWidget(m_rateCaption, 2, 0);
    details->addWidget(m_rateLabel, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_sourceLabel);
    layout->addLayout(details);
    layout->addWidget(m_progressBar);
    layout->addLayout(buttons);
}

void DownloadWindow::setAnimationFile(const QString &path)
{
    m_animationFile = path;
}

void DownloadWindow::setFreeSpace(const FreeSpace &freeSpace)
{
    m_freeSpace = freeSpace;
}

void DownloadWindow::setClock(const Clock &clock)
{
    m_clock = clock;
}

void DownloadWindow::onCancel()
{
    m_statusLabel->setText(tr("Cancelling..."));
    closeAnimation();
    m_cancel = true;
    if (!m_running)
        return;
    m_userCancelled = true;
    // Wakes whichever wait is running: for the answer, or for the next chunk.
    if (m_wait)
        m_wait->quit();
    m_transfer->cancel();
    Q_EMIT cancelRequested();
}

void DownloadWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closingSelf)
        onCancel();
    event->accept();
}

void DownloadWindow::keyPressEvent(QKeyEvent *event)
{
    // Reaches the window from whichever control has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString DownloadWindow::startAnimation()
{
    closeAnimation();
    if (!QFileInfo::exists(m_animationFile))
        return tr("File not found (%1)").arg(m_animationFile);
    auto *movie = new QMovie(m_animationFile, QByteArrayLiteral("gif"), this);
    if (!movie->isValid()) {
        const QString reason = movie->lastErrorString();
        delete movie;
        return tr("Invalid animation file (%1: %2)").arg(m_animationFile, reason);
    }
    m_movie = movie;
    m_animation->setMovie(m_movie);
    m_movie->start();
    return {};
}

void DownloadWindow::closeAnimation()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_animation->clear();
    m_movie->deleteLater();
    m_movie = nullptr;
}

void DownloadWindow::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2,
         area.y() + (area.height() - size.height()) / 2);
}

void DownloadWindow::letEventsRun()
{
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

void DownloadWindow::setLabel(QLabel *label, const QString &text)
{
    // Most chunks change nothing visible; skip the relayout then.
    if (label->text() != text)
        label->setText(text);
}

void DownloadWindow::showProgress()
{
    const double now = m_clock();
    const float rate = float(double(m_offset) / (now - m_startTime));
    m_timeLeft = float(m_total - m_offset) / rate;
    setLabel(m_timeLeftLabel,
             tr("%1 (%2 of %3 copied)")
                 .arg(formatSeconds(m_timeLeft), formatBytes(m_offset), formatBytes(m_total)));
    setLabel(m_rateLabel, tr("%1/Sec").arg(formatBytes(rate, QStringLiteral("###.0"))));
    m_progressBar->setValue(m_offset);
    const QString done = formatNumber(double(m_offset) / double(m_total), QStringLiteral("##0%"));
    setWindowTitle(tr("%1 of %2 Completed").arg(done, m_destinationName));
}
