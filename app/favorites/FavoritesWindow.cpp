#include "FavoritesWindow.h"

#include "AddFavoriteDialog.h"
#include "Favorites.h"
#include "FavoritesList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FavoritesWindow::FavoritesWindow(QWidget *parent)
    : QDialog(parent)
    , lstFavorites(new FavoritesList(this))
    , cmdGetInfo(new QPushButton(tr("Chec&k"), this))
    , cmdAdd(new QPushButton(tr("&Add User ID.."), this))
    , cmdDelete(new QPushButton(tr("&Delete"), this))
    , cmdClose(new QPushButton(tr("&Close"), this))
    , lblDoubleClick(new QLabel(tr("Double-click a user ID or highlight and press Check"), this))
{
    setObjectName(QStringLiteral("FFavorites"));
    setWindowTitle(tr("Lookwell Favorites"));

    lstFavorites->setObjectName(QStringLiteral("lstFavorites"));
    lstFavorites->setToolTip(tr("Double-click any user ID to return to Lookwell and view that "
                                "user's information."));
    lstFavorites->setMinimumSize(180, 220);

    cmdGetInfo->setObjectName(QStringLiteral("cmdGetInfo"));
    cmdGetInfo->setToolTip(tr("Check the user highlighted in the box to the left."));
    QIcon checkPicture(QStringLiteral(":/toolbar/check.png"));
    if (checkPicture.availableSizes().isEmpty())
        checkPicture = style()->standardIcon(QStyle::SP_DialogApplyButton);
    cmdGetInfo->setIcon(checkPicture);
    cmdGetInfo->setDefault(true);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(tr("Add a User ID to the favorites list."));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setToolTip(tr("Delete the highlighted user from the favorites list."));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(tr("Close favorites list and return to Lookwell Pro."));
    lblDoubleClick->setObjectName(QStringLiteral("lblDoubleClick"));
    lblDoubleClick->setWordWrap(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdGetInfo);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(lstFavorites, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(lblDoubleClick, 1, 0, 1, 2);

    setTabOrder(lstFavorites, cmdGetInfo);
    setTabOrder(cmdGetInfo, cmdAdd);
    setTabOrder(cmdAdd, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);
    lstFavorites->setFocus();

    connect(cmdGetInfo, &QPushButton::clicked, this, &FavoritesWindow::returnSelection);
    connect(lstFavorites, &QListWidget::itemDoubleClicked, this, &FavoritesWindow::returnSelection);
    connect(cmdAdd, &QPushButton::clicked, this, &FavoritesWindow::onAdd);
    connect(cmdDelete, &QPushButton::clicked, this, &FavoritesWindow::onDelete);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

FavoritesWindow::~FavoritesWindow()
{
    saveList();
}

void FavoritesWindow::showModal(Favorites &favorites, bool stayOnTop)
{
    m_favorites = &favorites;
    m_stayOnTop = stayOnTop;
    fillList();
    exec();
}

QString FavoritesWindow::pick(Favorites &favorites, bool stayOnTop, QWidget *parent)
{
    FavoritesWindow window(parent);
    window.showModal(favorites, stayOnTop);
    return window.selectedUserId();
}

void FavoritesWindow::fillList()
{
    lstFavorites->clear();
    for (const Favorite &favorite : *m_favorites)
        lstFavorites->addEntry(favorite.userId());
    if (m_stayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void FavoritesWindow::done(int result)
{
    // Close, Escape and the close box unload the window; Check only hides it for the opener.
    if (result == QDialog::Rejected)
        saveList();
    QDialog::done(result);
}

void FavoritesWindow::returnSelection()
{
    m_selectedUserId = lstFavorites->selectedText();
    accept();
}

void FavoritesWindow::onAdd()
{
    AddFavoriteDialog dialog(this);
    dialog.exec();
    const QString userId = dialog.userId();
    if (!userId.isEmpty())
        addToList(userId);
}

void FavoritesWindow::addToList(const QString &userId)
{
    if (!lstFavorites->selectMatching(userId))
        lstFavorites->addEntry(userId);
}

void FavoritesWindow::onDelete()
{
    lstFavorites->deleteSelected();
}

void FavoritesWindow::saveList()
{
    if (!m_favorites || m_listSaved)
        return;
    m_listSaved = true;
    m_favorites->clear();
    for (const QString &entry : lstFavorites->entries())
        m_favorites->add(entry);
}
