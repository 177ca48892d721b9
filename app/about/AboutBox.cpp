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

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_systemInfoButton, &QPushButton::clicked, this, [this] { startSystemInfo(); });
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

    m_icon = makeLabel("picIcon", QString());
    m_icon->setPixmap(programPicture());
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_titleLabel = makeLabel("lblTitle", QString());
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    m_titleLabel->setFont(titleFont);
    m_versionLabel = makeLabel("lblVersion", QString());
    m_descriptionLabel =
        makeLabel("lblDescription", tr("We hope you find Lookwell Pro useful.  Please visit our "
                                       "homepage to find other useful utilities for online "
                                       "auction users."));
    m_descriptionLabel->setWordWrap(true);
    m_homePageLink = makeLabel("lblEmail", Hosts::text(Hosts::makerHost));
    m_homePageLink->setCursor(Qt::PointingHandCursor);
    m_homePageLink->setToolTip(tr("Open our homepage"));
    m_copyrightLabel = makeLabel("lblCopyright", tr("Copyright (C) Tessaly. All rights reserved."));
    m_disclaimerLabel = makeLabel("lblDisclaimer", QString());
    m_disclaimerLabel->setWordWrap(true);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);
    m_systemInfoButton = new QPushButton(tr("&System Info..."), this);
    m_systemInfoButton->setObjectName(QStringLiteral("cmdSysInfo"));
    m_systemInfoButton->setAutoDefault(false);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *text = new QVBoxLayout;
    text->addWidget(m_titleLabel);
    text->addWidget(m_versionLabel);
    text->addSpacing(8);
    text->addWidget(m_descriptionLabel);
    text->addWidget(m_homePageLink);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_systemInfoButton);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0);
    layout->addLayout(text, 0, 1);
    layout->addWidget(line, 1, 0, 1, 3);
    layout->addWidget(m_copyrightLabel, 2, 0, 1, 2);
    layout->addWidget(m_disclaimerLabel, 3, 0, 1, 2);
    layout->addLayout(buttons, 2, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_descriptionLabel->setMinimumWidth(300);

    // The link follows the pointer over these; the others need no move events.
    for (QWidget *watched :
         {static_cast<QWidget *>(m_homePageLink), static_cast<QWidget *>(m_okButton),
          static_cast<QWidget *>(m_systemInfoButton), static_cast<QWidget *>(m_descriptionLabel),
          static_cast<QWidget *>(m_disclaimerLabel), static_cast<QWidget *>(m_titleLabel),
          static_cast<QWidget *>(m_versionLabel), static_cast<QWidget *>(m_icon)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    setLinkColour(linkColour());
}

void AboutBox::fillTexts()
{
    setWindowTitle(tr("About %1").arg(ProgramInfo::title()));
    const QVersionNumber record = ProgramInfo::versionRecord();
    m_versionLabel->setText(tr("Version %1.%2.%3")
                                .arg(record.majorVersion())
                                .arg(record.minorVersion())
                                .arg(record.microVersion()));
    m_titleLabel->setText(ProgramInfo::title());
}

void AboutBox::setLinkColour(const QColor &colour)
{
    QPalette palette = m_homePageLink->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    m_homePageLink->setPalette(palette);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool pointerOver = type == QEvent::Enter || type == QEvent::MouseMove;
    if (watched == m_homePageLink) {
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
