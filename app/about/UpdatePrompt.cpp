#include "UpdatePrompt.h"

#include "Hosts.h"
#include "Shell.h"

#include <QHBoxLayout>
#include <QLabel>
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

UpdatePrompt::UpdatePrompt(Shell &shell, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("FUpdateVersion"));
    setWindowTitle(tr("New Version of Lookwell Available"));
    setModal(true);
    buildControls();

    connect(cmdUpdate, &QPushButton::clicked, this, &UpdatePrompt::onUpdate);
    connect(cmdMoreDetails, &QPushButton::clicked, this, &UpdatePrompt::onMoreDetails);
    connect(cmdDoNotUpgrade, &QPushButton::clicked, this, &UpdatePrompt::onDoNotUpgrade);
}

UpdatePrompt::Choice UpdatePrompt::ask(Shell &shell, QWidget *parent)
{
    UpdatePrompt dialog(shell, parent);
    dialog.exec();
    return dialog.choice();
}

void UpdatePrompt::buildControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(updatePicture(style()));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblRenewel = new QLabel(
        tr("Auto-update will shut down Lookwell and install a small upgrade patch."), this);
    lblRenewel->setObjectName(QStringLiteral("lblRenewel"));
    lblRenewel->setWordWrap(true);

    cmdUpdate = new QPushButton(tr("Auto-update now"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setDefault(true);
    cmdMoreDetails = new QPushButton(tr("More details"), this);
    cmdMoreDetails->setObjectName(QStringLiteral("cmdMoreDetails"));
    cmdMoreDetails->setAutoDefault(false);
    cmdDoNotUpgrade = new QPushButton(tr("Update Later"), this);
    cmdDoNotUpgrade->setObjectName(QStringLiteral("cmdDoNotUpgrade"));
    cmdDoNotUpgrade->setAutoDefault(false);

    auto *message = new QHBoxLayout;
    message->addWidget(Image1);
    message->addWidget(lblRenewel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdMoreDetails);
    buttons->addWidget(cmdDoNotUpgrade);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblRenewel->setMinimumWidth(260);
}

void UpdatePrompt::onUpdate()
{
    m_choice = Choice::UpdateNow;
    accept();
}

void UpdatePrompt::onMoreDetails()
{
    m_shell.openUrl(Hosts::text(Hosts::makerHost) + QLatin1String("/LookwellUpdate.html"));
}

void UpdatePrompt::onDoNotUpgrade()
{
    m_choice = Choice::UpdateLater;
    reject();
}
