#include "FavoriteAddedDialog.h"

#include "FavoritesSettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FavoriteAddedDialog::FavoriteAddedDialog(SettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , lblYouHaveAdded(new QLabel(tr("You have added"), this))
    , lblUser(new QLabel(QStringLiteral("USERID"), this))
    , lblToYourFavorites(new QLabel(tr("to your favorites list."), this))
    , chkDoNotPrompt(
          new QCheckBox(tr("Do not prompt me each time I add to my favorites list."), this))
    , cmdOK(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FUserAdded"));
    setWindowTitle(tr("You have added a name to your favorites."));

    lblYouHaveAdded->setObjectName(QStringLiteral("lblYouHaveAdded"));
    lblUser->setObjectName(QStringLiteral("lblUser"));
    // A user ID is shown as typed, never read as markup.
    lblUser->setTextFormat(Qt::PlainText);
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);
    lblToYourFavorites->setObjectName(QStringLiteral("lblToYourFavorites"));
    chkDoNotPrompt->setObjectName(QStringLiteral("chkDoNotPrompt"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *sentence = new QHBoxLayout;
    sentence->addWidget(lblYouHaveAdded);
    sentence->addWidget(lblUser);
    sentence->addWidget(lblToYourFavorites);
    sentence->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sentence);
    layout->addWidget(chkDoNotPrompt);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void FavoriteAddedDialog::setUserId(const QString &userID)
{
    m_userId = userID;
}

void FavoriteAddedDialog::showEvent(QShowEvent *event)
{
    showUserId();
    QDialog::showEvent(event);
}

void FavoriteAddedDialog::showUserId()
{
    lblUser->setText(m_userId);
}

void FavoriteAddedDialog::done(int result)
{
    // OK, Escape and the close box all end here.
    saveChoice();
    QDialog::done(result);
}

void FavoriteAddedDialog::saveChoice()
{
    if (chkDoNotPrompt->isChecked())
        FavoritesSettings::doNotShowAgain(m_settings, FavoritesSettings::addUserIDRemind);
}
