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
    StatusLabel = makeLabel(this, "StatusLabel");
    SourceLabel = makeLabel(this, "SourceLabel");
    EstimatedTimeLeft = makeLabel(this, "EstimatedTimeLeft", tr("Estimated time left:"));
    TimeLabel = makeLabel(this, "TimeLabel");
    DownloadTo = makeLabel(this, "DownloadTo", tr("Download to:"));
    ToLabel = makeLabel(this, "ToLabel");
    TransferRate = makeLabel(this, "TransferRate", tr("Transfer rate:"));
    RateLabel = makeLabel(this, "RateLabel");
    for (QLabel *value : {SourceLabel, TimeLabel, ToLabel, RateLabel})
        value->setFixedWidth(ValueLabelWidth);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 0);

    Animation1 = makeLabel(this, "Animation1");
    Animation1->setFixedSize(272, 60);
    Image1 = makeLabel(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));

    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, &DownloadWindow::onCancel);

    auto *top = new QHBoxLayout;
    top->addWidget(Animation1);
    top->addStretch();
    top->addWidget(Image1, 0, Qt::AlignTop);

    auto *details = new QGridLayout;
    details->addWidget(EstimatedTimeLeft, 0, 0);
    details->addWidget(TimeLabel, 0, 1);
    details->addWidget(DownloadTo, 1, 0);
    details->addWidget(ToLabel, 1, 1);
    details->addWidget(TransferRate, 2, 0);
    details->addWidget(RateLabel, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(StatusLabel);
    layout->addWidget(SourceLabel);
    layout->addLayout(details);
    layout->addWidget(ProgressBar);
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
    StatusLabel->setText(tr("Cancelling..."));
    closeAnimation();
    m_cancel = true;
    if (!m_running)
        return;
    // Wakes whichever wait is running: for the answer, or for the next chunk.
    if (m_wait)
        m_wait->quit();
    m_transfer->cancel();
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
    Animation1->setMovie(m_movie);
    m_movie->start();
    return {};
}

void DownloadWindow::closeAnimation()
{
    if (!m_movie)
        return;
    m_movie->stop();
    Animation1->clear();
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
    setLabel(TimeLabel,
             tr("%1 (%2 of %3 copied)")
                 .arg(formatSeconds(m_timeLeft), formatBytes(m_offset), formatBytes(m_total)));
    setLabel(RateLabel, tr("%1/Sec").arg(formatBytes(rate, QStringLiteral("###.0"))));
    ProgressBar->setValue(m_offset);
    const QString done = formatNumber(double(m_offset) / double(m_total), QStringLiteral("##0%"));
    setWindowTitle(tr("%1 of %2 Completed").arg(done, m_destinationName));
}
