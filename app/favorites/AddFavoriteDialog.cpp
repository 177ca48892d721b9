#include "AddFavoriteDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddFavoriteDialog::AddFavoriteDialog(QWidget *parent)
    : QDialog(parent)
    , lblUserID(new QLabel(tr("&User ID:"), this))
    , txtUserID(new QLineEdit(this))
    , cmdAdd(new QPushButton(tr("&Add"), this))
    , cmdCancel(new QPushButton(tr("&Cancel"), this))
{
    setObjectName(QStringLiteral("FAddUserID"));
    setWindowTitle(tr("Add a User ID to Favorites"));

    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    lblUserID->setBuddy(txtUserID);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setToolTip(tr("Enter an eBay User ID to add to the favorites list."));
    txtUserID->setMinimumWidth(200);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(tr("Add the User in the box above to the favorites list"));
    cmdAdd->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(
        tr("Close this box and return to the favorites list without adding a user."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(lblUserID, 0, 0);
    layout->addWidget(txtUserID, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtUserID, cmdAdd);
    setTabOrder(cmdAdd, cmdCancel);
    txtUserID->setFocus();

    connect(cmdAdd, &QPushButton::clicked, this, &AddFavoriteDialog::onAdd);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddFavoriteDialog::onAdd()
{
    // Taken as typed: no trimming.
    m_userId = txtUserID->text();
    accept();
}
