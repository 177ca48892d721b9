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
    , m_youHaveAddedLabel(new QLabel(tr("You have added"), this))
    , m_userIdLabel(new QLabel(QStringLiteral("USERID"), this))
    , m_toYourFavoritesLabel(new QLabel(tr("to your favorites list."), this))
    , m_doNotPromptBox(
          new QCheckBox(tr("Do not prompt me each time I add to my favorites list."), this))
    , m_okButton(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FUserAdded"));
    setWindowTitle(tr("You have added a name to your favorites."));

    m_youHaveAddedLabel->setObjectName(QStringLiteral("lblYouHaveAdded"));
    m_userIdLabel->setObjectName(QStringLiteral("lblUser"));
    // A user ID is shown as typed, never read as markup.
    m_userIdLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_userIdLabel->font();
    bold.setBold(true);
    m_userIdLabel->setFont(bold);
    m_toYourFavoritesLabel->setObjectName(QStringLiteral("lblToYourFavorites"));
    m_doNotPromptBox->setObjectName(QStringLiteral("chkDoNotPrompt"));
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);

    auto *sentence = new QHBoxLayout;
    sentence->addWidget(m_youHaveAddedLabel);
    sentence->addWidget(m_userIdLabel);
    sentence->addWidget(m_toYourFavoritesLabel);
    sentence->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sentence);
    layout->addWidget(m_doNotPromptBox);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void FavoriteAddedDialog::setUserId(const QString &userId)
{
    m_userId = userId;
}

void FavoriteAddedDialog::showEvent(QShowEvent *event)
{
    showUserId();
    QDialog::showEvent(event);
}

void FavoriteAddedDialog::showUserId()
{
    m_userIdLabel->setText(m_userId);
}

void FavoriteAddedDialog::done(int result)
{
    // OK, Escape and the close box all end here.
    saveChoice();
    QDialog::done(result);
}

void FavoriteAddedDialog::saveChoice()
{
    if (m_doNotPromptBox->isChecked())
        FavoritesSettings::doNotShowAgain(m_settings, FavoritesSettings::addUserIdRemind);
}
