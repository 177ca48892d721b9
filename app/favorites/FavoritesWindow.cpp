#include "FavoritesWindow.h"

#include "AddFavoriteDialog.h"
#include "Favorites.h"
#include "FavoritesList.h"
#include "UserIdText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FavoritesWindow::FavoritesWindow(QWidget *parent)
    : QDialog(parent)
    , m_list(new FavoritesList(this))
    , m_checkButton(new QPushButton(tr("Chec&k"), this))
    , m_addButton(new QPushButton(tr("&Add User ID.."), this))
    , m_deleteButton(new QPushButton(tr("&Delete"), this))
    , m_closeButton(new QPushButton(tr("&Close"), this))
    , m_doubleClickLabel(
          new QLabel(tr("Double-click a user ID or highlight and press Check"), this))
{
    setObjectName(QStringLiteral("FFavorites"));
    setWindowTitle(tr("Lookwell Favorites"));

    m_list->setObjectName(QStringLiteral("lstFavorites"));
    m_list->setToolTip(tr("Double-click any user ID to return to Lookwell and view that "
                          "user's information."));
    m_list->setMinimumSize(180, 220);

    m_checkButton->setObjectName(QStringLiteral("cmdGetInfo"));
    m_checkButton->setToolTip(tr("Check the user highlighted in the box to the left."));
    QIcon checkPicture(QStringLiteral(":/toolbar/check.png"));
    if (checkPicture.availableSizes().isEmpty())
        checkPicture = style()->standardIcon(QStyle::SP_DialogApplyButton);
    m_checkButton->setIcon(checkPicture);
    m_checkButton->setDefault(true);
    m_addButton->setObjectName(QStringLiteral("cmdAdd"));
    m_addButton->setToolTip(tr("Add a User ID to the favorites list."));
    m_deleteButton->setObjectName(QStringLiteral("cmdDelete"));
    m_deleteButton->setToolTip(tr("Delete the highlighted user from the favorites list."));
    m_closeButton->setObjectName(QStringLiteral("cmdClose"));
    m_closeButton->setToolTip(tr("Close favorites list and return to Lookwell Pro."));
    m_doubleClickLabel->setObjectName(QStringLiteral("lblDoubleClick"));
    m_doubleClickLabel->setWordWrap(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_checkButton);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_doubleClickLabel, 1, 0, 1, 2);

    setTabOrder(m_list, m_checkButton);
    setTabOrder(m_checkButton, m_addButton);
    setTabOrder(m_addButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_closeButton);
    m_list->setFocus();

    connect(m_checkButton, &QPushButton::clicked, this, &FavoritesWindow::returnSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FavoritesWindow::returnSelection);
    connect(m_addButton, &QPushButton::clicked, this, &FavoritesWindow::onAdd);
    connect(m_deleteButton, &QPushButton::clicked, this, &FavoritesWindow::onDelete);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

FavoritesWindow::~FavoritesWindow()
{
    storeList();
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
    m_list->clear();
    for (const Favorite &favorite : *m_favorites)
        m_list->addEntry(favorite.userId());
    if (m_stayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void FavoritesWindow::done(int result)
{
    // Close, Escape and the close box unload the window; Check only hides it for the opener.
    if (result == QDialog::Rejected)
        storeList();
    QDialog::done(result);
}

void FavoritesWindow::returnSelection()
{
    m_selectedUserId = m_list->selectedText();
    accept();
}

void FavoritesWindow::onAdd()
{
    AddFavoriteDialog dialog(this);
    dialog.exec();
    const QString userId = dialog.userId();
    if (!UserIdText::isBlank(userId))
        addToList(userId);
}

void FavoritesWindow::addToList(const QString &userId)
{
    if (!m_list->selectMatching(userId))
        m_list->addEntry(userId);
    // An edit the list shows is kept at once, not only when the window goes.
    storeList();
}

void FavoritesWindow::onDelete()
{
    m_list->deleteSelected();
    storeList();
}

void FavoritesWindow::storeList()
{
    if (m_favorites)
        m_favorites->replace(m_list->entries());
}
