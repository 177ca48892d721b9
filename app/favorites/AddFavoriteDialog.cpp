#include "AddFavoriteDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddFavoriteDialog::AddFavoriteDialog(QWidget *parent)
    : QDialog(parent)
    , m_userIdLabel(new QLabel(tr("&User ID:"), this))
    , m_userIdEdit(new QLineEdit(this))
    , m_addButton(new QPushButton(tr("&Add"), this))
    , m_cancelButton(new QPushButton(tr("&Cancel"), this))
{
    setObjectName(QStringLiteral("FAddUserID"));
    setWindowTitle(tr("Add a User ID to Favorites"));

    m_userIdLabel->setObjectName(QStringLiteral("lblUserID"));
    m_userIdLabel->setBuddy(m_userIdEdit);
    m_userIdEdit->setObjectName(QStringLiteral("txtUserID"));
    m_userIdEdit->setToolTip(tr("Enter an eBay User ID to add to the favorites list."));
    m_userIdEdit->setMinimumWidth(200);
    m_addButton->setObjectName(QStringLiteral("cmdAdd"));
    m_addButton->setToolTip(tr("Add the User in the box above to the favorites list"));
    m_addButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setToolTip(
        tr("Close this box and return to the favorites list without adding a user."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_userIdLabel, 0, 0);
    layout->addWidget(m_userIdEdit, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_userIdEdit, m_addButton);
    setTabOrder(m_addButton, m_cancelButton);
    m_userIdEdit->setFocus();

    connect(m_addButton, &QPushButton::clicked, this, &AddFavoriteDialog::onAdd);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void AddFavoriteDialog::onAdd()
{
    // Taken as typed: no trimming.
    m_userId = m_userIdEdit->text();
    accept();
}
