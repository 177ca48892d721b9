#include "AboutBox.h"

#include "Hosts.h"
#include "ProgramInfo.h"
#include "Shell.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {
QPixmap programPicture()
{
    const QPixmap picture(QStringLiteral(":/app/lookwell.png"));
    if (!picture.isNull())
        return picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QGuiApplication::windowIcon().pixmap(48, 48);
}
} // namespace

AboutBox::AboutBox(Shell &shell, SystemInfoLookup lookup, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    buildControls();
    fillTexts();

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { startSystemInfo(); });
}

AboutBox::AboutBox(Shell &shell, QWidget *parent)
    : AboutBox(shell, SystemInfoLookup::forThisPlatform(), parent)
{
}

QColor AboutBox::linkColour()
{
    return QColor(0, 0, 255);
}

QColor AboutBox::linkHighlightColour()
{
    return QColor(255, 0, 255);
}

void AboutBox::buildControls()
{
    auto makeLabel = [this](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        return label;
    };

    picIcon = makeLabel("picIcon", QString());
    picIcon->setPixmap(programPicture());
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblTitle = makeLabel("lblTitle", QString());
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    lblTitle->setFont(titleFont);
    lblVersion = makeLabel("lblVersion", QString());
    lblDescription =
        makeLabel("lblDescription", tr("We hope you find Lookwell Pro useful.  Please visit our "
                                       "homepage to find other useful utilities for online "
                                       "auction users."));
    lblDescription->setWordWrap(true);
    lblEmail = makeLabel("lblEmail", Hosts::text(Hosts::makerHost));
    lblEmail->setCursor(Qt::PointingHandCursor);
    lblEmail->setToolTip(tr("Open our homepage"));
    lblCopyright = makeLabel("lblCopyright", tr("Copyright (C) Tessaly. All rights reserved."));
    lblDisclaimer = makeLabel("lblDisclaimer", QString());
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(lblDescription);
    text->addWidget(lblEmail);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addWidget(picIcon, 0, 0);
    layout->addLayout(text, 0, 1);
    layout->addWidget(line, 1, 0, 1, 3);
    layout->addWidget(lblCopyright, 2, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 3, 0, 1, 2);
    layout->addLayout(buttons, 2, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblDescription->setMinimumWidth(300);

    // The link follows the pointer over these; the others need no move events.
    for (QWidget *watched :
         {static_cast<QWidget *>(lblEmail), static_cast<QWidget *>(cmdOK),
          static_cast<QWidget *>(cmdSysInfo), static_cast<QWidget *>(lblDescription),
          static_cast<QWidget *>(lblDisclaimer), static_cast<QWidget *>(lblTitle),
          static_cast<QWidget *>(lblVersion), static_cast<QWidget *>(picIcon)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    setLinkColour(linkColour());
}

void AboutBox::fillTexts()
{
    setWindowTitle(tr("About %1").arg(ProgramInfo::title()));
    const QVersionNumber record = ProgramInfo::versionRecord();
    lblVersion->setText(tr("Version %1.%2.%3")
                            .arg(record.majorVersion())
                            .arg(record.minorVersion())
                            .arg(record.microVersion()));
    lblTitle->setText(ProgramInfo::title());
}

void AboutBox::setLinkColour(const QColor &colour)
{
    QPalette palette = lblEmail->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    lblEmail->setPalette(palette);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool pointerOver = type == QEvent::Enter || type == QEvent::MouseMove;
    if (watched == lblEmail) {
        if (pointerOver) {
            setLinkColour(linkHighlightColour());
        } else if (type == QEvent::MouseButtonPress) {
            setLinkColour(linkHighlightColour());
            m_shell.openUrl(Hosts::text(Hosts::makerHost));
        } else if (type == QEvent::MouseButtonRelease) {
            setLinkColour(linkColour());
        }
    } else if (pointerOver) {
        setLinkColour(linkColour());
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::mousePressEvent(QMouseEvent *event)
{
    // Presses that labels pass on arrive here too; only the bare box counts.
    if (!childAt(event->position().toPoint()))
        setLinkColour(linkColour());
    QDialog::mousePressEvent(event);
}

bool AboutBox::startSystemInfo()
{
    for (const SystemInfoProgram &program : m_lookup.programs()) {
        QString path;
        if (!m_lookup.readValue(program.name, QLatin1String(SystemInfoLookup::pathValue), path))
            continue;
        // A program that is there but will not start gives way to the next one.
        if (m_shell.startProgram(path, program.arguments))
            return true;
    }
    QMessageBox::information(this, ProgramInfo::title(),
                             tr("System Information Is Unavailable At This Time"), QMessageBox::Ok);
    return false;
}
