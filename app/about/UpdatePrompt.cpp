#include "UpdatePrompt.h"

#include "Hosts.h"
#include "Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPixmap updatePicture(const QStyle *style)
{
    // The updater's own picture lives with the main program's resources; a dialog shown
    // without them still gets a picture.
    const QPixmap picture(QStringLiteral(":/app/renewel.png"));
    if (picture.isNull())
        return style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48);
    return picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

UpdatePrompt::UpdatePrompt(Shell &shell, Route route, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FUpdateVersion"));
    setWindowTitle(tr("New Version of Lookwell Available"));
    setModal(true);
    buildControls(route);

    if (m_updateButton)
        connect(m_updateButton, &QPushButton::clicked, this, &UpdatePrompt::onUpdate);
    connect(m_moreDetailsButton, &QPushButton::clicked, this, &UpdatePrompt::onMoreDetails);
    connect(m_doNotUpgradeButton, &QPushButton::clicked, this, &UpdatePrompt::onDoNotUpgrade);
}

UpdatePrompt::Choice UpdatePrompt::ask(Shell &shell, Route route, QWidget *parent)
{
    UpdatePrompt dialog(shell, route, parent);
    dialog.exec();
    return dialog.choice();
}

void UpdatePrompt::buildControls(Route route)
{
    const bool autoUpdate = route == Route::AutoUpdate;
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setPixmap(updatePicture(style()));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Offering the updater where it cannot write would end the program for nothing.
    m_messageLabel = new QLabel(
        autoUpdate ? tr("Auto-update will shut down Lookwell and install a small upgrade patch.")
                   : tr("This installation of Lookwell Pro is updated through the system's "
                        "package manager."),
        this);
    m_messageLabel->setObjectName(QStringLiteral("lblRenewel"));
    m_messageLabel->setWordWrap(true);

    if (autoUpdate) {
        m_updateButton = new QPushButton(tr("Auto-update now"), this);
        m_updateButton->setObjectName(QStringLiteral("cmdUpdate"));
        m_updateButton->setDefault(true);
    }
    m_moreDetailsButton = new QPushButton(tr("More details"), this);
    m_moreDetailsButton->setObjectName(QStringLiteral("cmdMoreDetails"));
    m_moreDetailsButton->setAutoDefault(false);
    m_doNotUpgradeButton = new QPushButton(autoUpdate ? tr("Update Later") : tr("Close"), this);
    m_doNotUpgradeButton->setObjectName(QStringLiteral("cmdDoNotUpgrade"));
    m_doNotUpgradeButton->setAutoDefault(false);
    if (!autoUpdate)
        m_doNotUpgradeButton->setDefault(true);

    auto *message = new QHBoxLayout;
    message->addWidget(m_icon);
    message->addWidget(m_messageLabel, 1);

    auto *buttons = new QHBoxLayout;
    if (m_updateButton)
        buttons->addWidget(m_updateButton);
    buttons->addWidget(m_moreDetailsButton);
    buttons->addWidget(m_doNotUpgradeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_messageLabel->setMinimumWidth(260);
}

void UpdatePrompt::onUpdate()
{
    m_choice = Choice::UpdateNow;
    accept();
}

void UpdatePrompt::onMoreDetails()
{
    const QString details = Hosts::text(Hosts::makerHost) + QLatin1String("/LookwellUpdate.html");
    if (m_shell.openUrl(details))
        return;
    // No web browser on the desktop: the address, to open elsewhere.
    QMessageBox box(QMessageBox::Information, tr("More details"),
                    tr("No web browser is set up on this computer. The details of the update "
                       "are at %1.")
                        .arg(details),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("noWebBrowser"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void UpdatePrompt::onDoNotUpgrade()
{
    m_choice = Choice::UpdateLater;
    reject();
}
