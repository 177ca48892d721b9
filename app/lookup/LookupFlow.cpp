#include "LookupFlow.h"

#include "LookupPages.h"
#include "MainControls.h"
#include "MainState.h"
#include "SiteSelection.h"
#include "VersionCheck.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolBar>

LookupFlow::LookupFlow(MainControls &controls, MainState &state, LookupPages &pages,
                       SiteSelection &sites, VersionCheck &versionCheck, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_pages(pages)
    , m_sites(sites)
    , m_versionCheck(versionCheck)
{
    QComboBox *box = m_controls.cmbUserID;
    connect(box, &QComboBox::editTextChanged, this, &LookupFlow::onUserIdTextChanged);
    // A pick from the list looks the member up at once; Enter is handled below.
    connect(box, &QComboBox::activated, this, [this] { GetData(); });
    // The box would also report "activated" when the focus leaves it while its text matches
    // a list item; only a pick from the list may look the member up.
    disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    // Keys reach the box, which hands them to its line edit without filters; drops reach the
    // line edit under the pointer.
    m_userIdEdit = box->lineEdit();
    box->installEventFilter(this);
    m_userIdEdit->installEventFilter(this);

    connect(m_controls.menus.mnuToolsCheck, &QAction::triggered, this, &LookupFlow::OnCheck);
    connect(m_controls.tbCheck, &QToolBar::actionTriggered, this, &LookupFlow::OnCheck);
}

bool LookupFlow::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the box may be half destroyed when its last events arrive.
    if (watched != m_controls.cmbUserID && watched != m_userIdEdit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnCheck();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            comboFill().SupressKeyStroke(m_controls.cmbUserID, key->key());
        break;
    }
    case QEvent::Drop: {
        // The dropped text replaces the box's text instead of being inserted at the pointer.
        auto *drop = static_cast<QDropEvent *>(event);
        OnUserIDDragDrop(drop->mimeData());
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
    const bool hasUserId = !text.isEmpty();
    m_controls.menus.mnuToolsCheck->setEnabled(hasUserId);
    m_controls.menus.mnuFavoritesAdd->setEnabled(hasUserId);
    for (QAction *button : m_controls.tbCheck->actions())
        button->setEnabled(hasUserId);
    if (QAction *favorite = m_controls.tbLookwell->findChild<QAction *>(QStringLiteral("Favorite")))
        favorite->setEnabled(hasUserId);
    comboFill().GetListValue(m_controls.cmbUserID);
}

UserIdCompleter &LookupFlow::comboFill()
{
    if (!m_comboFill)
        m_comboFill = std::make_unique<UserIdCompleter>();
    return *m_comboFill;
}

void LookupFlow::OnUserIDDragDrop(const QMimeData *data)
{
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (!text.isEmpty())
        m_controls.cmbUserID->setEditText(text);
}

void LookupFlow::OnCheck()
{
    if (!m_controls.cmbUserID->currentText().isEmpty())
        GetData();
}

void LookupFlow::GetData()
{
    const QString userId = m_controls.cmbUserID->currentText();
    if (userId.isEmpty())
        return;
    if (!m_state.colCheckedUserIDs.contains(userId)) {
        m_state.colCheckedUserIDs.append(userId);
        // Adding an item must not change what the box shows.
        const QSignalBlocker blocker(m_controls.cmbUserID);
        m_controls.cmbUserID->addItem(userId);
        m_controls.cmbUserID->setEditText(userId);
    }
    m_pages.GetSellerData();
    m_pages.GetBidderData();
    m_pages.GetFeedbackReceived();
    m_pages.GetFeedbackLeft();
    m_sites.GetHomePage(true);
    m_versionCheck.CheckForVersion();
    if (m_state.bNewInstall)
        m_versionCheck.HitNewInstallCounter();
}
