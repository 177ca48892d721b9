#include "LookupFlow.h"

#include "CheckedUserIds.h"
#include "FrontFirst.h"
#include "LookupPages.h"
#include "MainMenuActions.h"
#include "SiteSelection.h"
#include "TabList.h"
#include "UserIdText.h"
#include "VersionCheck.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QToolBar>

LookupFlow::LookupFlow(QComboBox *userIdBox, QToolBar *checkToolbar, QToolBar *mainToolbar,
                       const MainMenuActions &menus, const TabList &tabs,
                       CheckedUserIds &checkedUserIds, LookupPages &pages, SiteSelection &sites,
                       VersionCheck &versionCheck, QObject *parent)
    : QObject(parent)
    , m_userIdBox(userIdBox)
    , m_checkToolbar(checkToolbar)
    , m_mainToolbar(mainToolbar)
    , m_menus(menus)
    , m_tabs(tabs)
    , m_checkedUserIds(checkedUserIds)
    , m_pages(pages)
    , m_sites(sites)
    , m_versionCheck(versionCheck)
{
    QComboBox *box = m_userIdBox;
    connect(box, &QComboBox::editTextChanged, this, &LookupFlow::onUserIdTextChanged);
    // A pick from the list looks the member up at once; Enter is handled below.
    connect(box, &QComboBox::activated, this, [this] { lookUp(); });
    // The box would also report "activated" when the focus leaves it while its text matches
    // a list item; only a pick from the list may look the member up.
    disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    // Keys reach the box, which hands them to its line edit without filters; drops reach the
    // line edit under the pointer.
    m_userIdEdit = box->lineEdit();
    box->installEventFilter(this);
    m_userIdEdit->installEventFilter(this);

    connect(m_menus.toolsCheck, &QAction::triggered, this, &LookupFlow::onCheck);
    connect(m_checkToolbar, &QToolBar::actionTriggered, this, &LookupFlow::onCheck);
}

bool LookupFlow::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the box may be half destroyed when its last events arrive.
    if (watched != m_userIdBox && watched != m_userIdEdit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onCheck();
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        // A notch passing over the box would pick another member and look it up.
        return true;
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            completer().onKeyReleased(m_userIdBox, key->key());
        break;
    }
    case QEvent::Drop: {
        // The dropped text replaces the box's text instead of being inserted at the pointer.
        auto *drop = static_cast<QDropEvent *>(event);
        onUserIdDropped(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LookupFlow::onUserIdTextChanged(const QString &text)
{
    const bool hasUserId = !UserIdText::isBlank(text);
    m_menus.toolsCheck->setEnabled(hasUserId);
    m_menus.favoritesAdd->setEnabled(hasUserId);
    for (QAction *button : m_checkToolbar->actions())
        button->setEnabled(hasUserId);
    if (QAction *favorite = m_mainToolbar->findChild<QAction *>(QStringLiteral("Favorite")))
        favorite->setEnabled(hasUserId);
    completer().complete(m_userIdBox);
}

UserIdCompleter &LookupFlow::completer()
{
    if (!m_completer)
        m_completer = std::make_unique<UserIdCompleter>();
    return *m_completer;
}

void LookupFlow::onUserIdDropped(const QMimeData *data)
{
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (!UserIdText::isBlank(text))
        m_userIdBox->setEditText(text);
}

void LookupFlow::onCheck()
{
    if (!UserIdText::isBlank(m_userIdBox->currentText()))
        lookUp();
}

void LookupFlow::lookUp()
{
    const QString userId = m_userIdBox->currentText();
    if (UserIdText::isBlank(userId))
        return;
    // Every main window's box offers it from now on.
    m_checkedUserIds.add(userId);
    const bool first = !m_lookedUp;
    m_lookedUp = true;
    Q_EMIT lookedUp(m_pages.userId());
    {
        // The page the user looks at first; the others follow once it is in, and the home page
        // the first lookup brings along once they are in too.
        const FrontFirst::Lookup lookup(m_pages.frontFirst(), m_tabs.currentIndex(), HomeTab);
        for (int tab = 0; tab < HomeTab; ++tab)
            m_pages.load(tab);
        if (first)
            m_sites.loadHomePage();
    }
    m_versionCheck.onLookup();
}
