#include "EnterUserIdFirstDialog.h"

#include "FavoritesSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EnterUserIdFirstDialog::EnterUserIdFirstDialog(SettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_messageLabel(new QLabel(this))
    , m_doNotRemindBox(new QCheckBox(tr("Do not remind me about this again."), this))
    , m_okButton(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FMustAddFavorite"));
    setWindowTitle(tr("Specify a user to add to your favorites list."));

    // The label carries the window's name.
    m_messageLabel->setObjectName(QStringLiteral("FMustAddFavorite"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setText(
        tr("The button you pressed adds an eBay user to your favorites list.  You must specify "
           "the user to be added to your favorites list by typing a name in the User ID box in "
           "the upper left corner of the Lookwell Pro window."));
    m_messageLabel->setMinimumWidth(320);
    m_doNotRemindBox->setObjectName(QStringLiteral("chkDoNotRemindToAddUserIDFirst"));
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_doNotRemindBox);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void EnterUserIdFirstDialog::done(int result)
{
    // OK, Escape and the close box all end here.
    saveChoice();
    QDialog::done(result);
}

void EnterUserIdFirstDialog::saveChoice()
{
    if (m_doNotRemindBox->isChecked())
        FavoritesSettings::doNotShowAgain(m_settings, FavoritesSettings::remindAboutAddUserId);
}
