#include "EnterUserIdFirstDialog.h"

#include "FavoritesSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EnterUserIdFirstDialog::EnterUserIdFirstDialog(SettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , lblMessage(new QLabel(this))
    , chkDoNotRemindToAddUserIDFirst(new QCheckBox(tr("Do not remind me about this again."), this))
    , cmdOK(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FMustAddFavorite"));
    setWindowTitle(tr("Specify a user to add to your favorites list."));

    // The label carries the window's name.
    lblMessage->setObjectName(QStringLiteral("FMustAddFavorite"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setText(
        tr("The button you pressed adds an eBay user to your favorites list.  You must specify "
           "the user to be added to your favorites list by typing a name in the User ID box in "
           "the upper left corner of the Lookwell Pro window."));
    lblMessage->setMinimumWidth(320);
    chkDoNotRemindToAddUserIDFirst->setObjectName(QStringLiteral("chkDoNotRemindToAddUserIDFirst"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(chkDoNotRemindToAddUserIDFirst);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void EnterUserIdFirstDialog::done(int result)
{
    // OK, Escape and the close box all end here.
    saveChoice();
    QDialog::done(result);
}

void EnterUserIdFirstDialog::saveChoice()
{
    if (chkDoNotRemindToAddUserIDFirst->isChecked())
        FavoritesSettings::doNotShowAgain(m_settings, FavoritesSettings::remindAboutAddUserID);
}
