/*
 * Shows a small tool window with a user ID box and a row of buttons, and gives control back to the
 * main window. A lookup, the expand button and the user's own closing all pass through
 * restoreMainWindow, which emits mainWindowRequested with the box's text. Two flags tell the kinds
 * of closing apart: m_closingByCode marks a close this class asked for, m_endProgram one that ends
 * the program. showWithHistory must run before the favorites commands, since it supplies the list
 * they work on.
 */
#include "CompactWindow.h"

#include "FavoriteAdding.h"
#include "Favorites.h"
#include "FavoritesWindow.h"
#include "MailWindow.h"
#include "RememberedPlacement.h"
#include "Twips.h"
#include "UserIdBox.h"
#include "UserIdText.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolBar>

namespace {
// The action gets an empty text, so the tooltip is what tells the user its purpose. The toolbar
// owns the action; the key becomes its object name.
QAction *addButton(QToolBar *toolbar, const char *key, const QString &tooltip, const char *icon)
{
    QAction *action = toolbar->addAction(QIcon(QString::fromLatin1(icon)), QString());
    action->setObjectName(QString::fromLatin1(key));
    action->setToolTip(tooltip);
    return action;
}
} // namespace

CompactWindow::CompactWindow(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
{
    setObjectName(QStringLiteral("FButton"));
    setWindowTitle(tr("Lookwell Pro"));
    // Closing deletes the window, so it cannot be shown again afterwards; another showing needs a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

CompactWindow::~CompactWindow() = default;

void CompactWindow::buildControls()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbButton"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction *check =
        addButton(m_toolbar, "Check", tr("Open Lookwell Pro and review a user's activities."),
                  ":/toolbar/check.png");
    QAction *email =
        addButton(m_toolbar, "Email", tr("Send email through eBay."), ":/toolbar/email.png");
    QAction *favorite = addButton(m_toolbar, "Favorite", tr("Add this user to your favorites."),
                                  ":/toolbar/favorite.png");
    QAction *favorites = addButton(m_toolbar, "Favorites", tr("View your favorites list."),
                                   ":/toolbar/favorites.png");
    QAction *expand =
        addButton(m_toolbar, "Expand", tr("Return to the full-sized Lookwell Pro window."),
                  ":/toolbar/expand.png");
    // Nothing to check or add before a user ID is typed.
    check->setEnabled(false);
    favorite->setEnabled(false);
    connect(check, &QAction::triggered, this, &CompactWindow::lookUp);
    // Unlike Check and Favorite, this button stays enabled with an empty box, so mailUser has to
    // cope with having no user ID.
    connect(email, &QAction::triggered, this, &CompactWindow::mailUser);
    connect(favorite, &QAction::triggered, this, &CompactWindow::addToFavorites);
    connect(favorites, &QAction::triggered, this, &CompactWindow::viewFavorites);
    connect(expand, &QAction::triggered, this, &CompactWindow::restoreMainWindow);

    m_userIdLabel = new QLabel(tr("&User:"), this);
    m_userIdLabel->setObjectName(QStringLiteral("lblUserID"));
    m_userIdBox = new QComboBox(this);
    m_userIdBox->setObjectName(QStringLiteral("cmbUserID"));
    m_userIdBox->setEditable(true);
    // Pressing Enter must not add the typed text to the list of earlier IDs.
    m_userIdBox->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box brings its own completer, which would fill in the rest of an ID while
    // the user types.
    m_userIdBox->setCompleter(nullptr);
    m_userIdBox->setMinimumWidth(140);
    m_userIdBox->setToolTip(tr("Enter a valid eBay user ID"));
    m_userIdLabel->setBuddy(m_userIdBox);
    m_stayOnTopBox = new QCheckBox(tr("&On top"), this);
    m_stayOnTopBox->setObjectName(QStringLiteral("chkStayOnTop"));
    m_stayOnTopBox->setToolTip(tr("When this box is checked, the Lookwell Pro Toolbar will stay on "
                                  "top of other windows.  Use it while you are browsing eBay."));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_userIdLabel);
    layout->addWidget(m_userIdBox, 1);
    layout->addWidget(m_stayOnTopBox);

    // A pick from the list only fills the box; Enter looks the member up.
    m_userId = new UserIdBox(m_userIdBox, UserIdBox::Pick::Fills, this);
    // The two actions are locals, so their pointers are captured by value; the toolbar keeps them
    // alive as long as the window.
    connect(m_userId, &UserIdBox::userIdChanged, this, [check, favorite](bool hasUserId) {
        check->setEnabled(hasUserId);
        favorite->setEnabled(hasUserId);
    });
    connect(m_userId, &UserIdBox::lookUpRequested, this, &CompactWindow::lookUp);
    // The clicked signal comes only from the user, not from setChecked, which is why placeWindow
    // sets the window flag itself.
    connect(m_stayOnTopBox, &QCheckBox::clicked, this, &CompactWindow::setOnTopBand);
}

void CompactWindow::showWithHistory(const QStringList &history, Favorites &favorites, int top,
                                    int left)
{
    m_left = left;
    m_top = top;
    // Only the address is kept, so the favorites must outlive this window.
    m_favorites = &favorites;
    {
        // Filling the list must not put a text into the box.
        const QSignalBlocker blocker(m_userIdBox);
        m_userIdBox->addItems(history);
        // Adding items to an empty combo box makes the first one current and shows its text, which
        // is cleared here.
        m_userIdBox->setEditText(QString());
    }
    // The given place comes first as a fallback, and a remembered one then replaces it. Swapping
    // the two calls would lose the remembered place.
    placeWindow();
    // Where the user left it last time, once there is such a place.
    RememberedPlacement::restore(*this, *m_services.settings, WindowPlacement::compactWindowKey);
    show();
    activateWindow();
    m_userIdBox->setFocus(Qt::OtherFocusReason);
}

void CompactWindow::placeWindow()
{
    move(Twips::toPixels(m_left), Twips::toPixels(m_top));
    // Each showing starts on top, whatever the user chose the time before.
    m_stayOnTopBox->setChecked(true);
    setOnTopBand(true);
}

bool CompactWindow::staysOnTop() const
{
    // The window flag itself is the state, so there is no separate member to keep in step with it.
    return windowFlags() & Qt::WindowStaysOnTopHint;
}

void CompactWindow::setOnTopBand(bool onTop)
{
    // Without this test, a call that changes nothing would still hide and show the window again.
    if (staysOnTop() == onTop)
        return;
    // Changing the flags hides the window; it comes back at the same place.
    const bool wasVisible = isVisible();
    // Visibility and position are both read before the flag changes, because afterwards the window
    // is hidden. When placeWindow calls this before the first showing, the window was not visible
    // and stays hidden until showWithHistory shows it.
    const QPoint position = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(position);
    if (wasVisible)
        show();
}

void CompactWindow::lookUp()
{
    // Enter can ask for a lookup while the box holds no user ID; then nothing happens and the
    // window stays.
    if (m_userId->hasUserId())
        restoreMainWindow();
}

void CompactWindow::mailUser()
{
    const QString userId = UserIdText::orEmpty(m_userIdBox->currentText());
    // The function may be unset, so it is tested before the call. Unset or answering false, it
    // leads on to the mail window below.
    if (m_services.openContactPage && m_services.openContactPage(userId)) {
        // The page is in the main window, which comes back in place of this one.
        m_closingByCode = true;
        // closeEvent runs inside this call and reads the flag set just before; without the flag it
        // would take this for the user's closing and end the program.
        close();
        return;
    }
    // Mail windows belong to the main window, so they outlive this one.
    auto *mail = new MailWindow(m_services.mail, parentWidget() ? parentWidget() : this);
    mail->showForUser(userId);
}

// Called with m_endProgram false, it emits the text with false and closes the window. Called from
// closeEvent, it emits the text with true and leaves the closing to the event already under way.
void CompactWindow::restoreMainWindow()
{
    Q_EMIT mainWindowRequested(m_userIdBox->currentText(), m_endProgram);
    if (m_endProgram)
        return; // the program is ending; the close in progress takes the window away
    // Must be set before close, since closeEvent would otherwise emit the signal a second time,
    // now asking for the end of the program.
    m_closingByCode = true;
    close();
}

void CompactWindow::closeEvent(QCloseEvent *event)
{
    // Saved on every way of closing, under the same key that showWithHistory restores from.
    RememberedPlacement::save(*this, *m_services.settings, WindowPlacement::compactWindowKey);
    // The user closed the window: the program ends through the main window.
    if (!m_closingByCode && !m_endProgram) {
        // Set before the call so that restoreMainWindow passes true and does not close again. If
        // the user closes the window with "abc" in the box, both flags are false, the signal
        // carries "abc" and true, and the event is then accepted. A further close event skips this
        // branch.
        m_endProgram = true;
        restoreMainWindow();
    }
    event->accept();
}

void CompactWindow::addToFavorites()
{
    // The dialogs must come above this window, which then goes back above all others.
    FavoriteAdding::DialogHooks hooks;
    hooks.before = [this] {
        setOnTopBand(false);
    };
    hooks.after = [this] {
        setOnTopBand(true);
    };
    FavoriteAdding::addUserId(m_userIdBox->currentText(), *m_favorites, *m_services.settings, this,
                              FavoriteAdding::Confirmation::Modal, hooks);
}

void CompactWindow::viewFavorites()
{
    // The list is told whether "On top" is checked. An empty answer means there is no one to look
    // up, and the box keeps its text.
    const QString userId = FavoritesWindow::pick(*m_favorites, m_stayOnTopBox->isChecked(), this);
    if (userId.isEmpty())
        return;
    // The ID must be in the box before lookUp, because restoreMainWindow sends the box's text and
    // not a value of its own. A successful pick therefore also closes this window.
    m_userIdBox->setEditText(userId);
    lookUp();
}
