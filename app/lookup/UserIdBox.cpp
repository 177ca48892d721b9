#include "UserIdBox.h"

#include "UserIdText.h"

#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

UserIdBox::UserIdBox(QComboBox *box, Pick pick, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_edit(box->lineEdit())
{
    connect(m_box, &QComboBox::editTextChanged, this, [this](const QString &text) {
        Q_EMIT userIdChanged(!UserIdText::isBlank(text));
        m_completer.complete(m_box);
    });
    if (pick == Pick::LooksUp) {
        connect(m_box, &QComboBox::activated, this, [this] {
            if (hasUserId())
                Q_EMIT lookUpRequested();
        });
        // The box would also report "activated" when the focus leaves it while its text
        // matches a list item; only a pick from the list may look the member up.
        disconnect(m_box->lineEdit(), &QLineEdit::editingFinished, m_box, nullptr);
    }
    // Keys reach the box, which hands them to its line edit without filters; drops reach the
    // line edit under the pointer.
    m_box->installEventFilter(this);
    m_edit->installEventFilter(this);
}

QString UserIdBox::userId() const
{
    return UserIdText::orEmpty(m_box->currentText());
}

bool UserIdBox::hasUserId() const
{
    return !UserIdText::isBlank(m_box->currentText());
}

void UserIdBox::onDropped(const QMimeData *data)
{
    if (data && data->hasText() && !UserIdText::isBlank(data->text()))
        m_box->setEditText(data->text());
}

bool UserIdBox::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the box may be half destroyed when its last events arrive.
    if (watched != m_box && watched != m_edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (hasUserId())
                Q_EMIT lookUpRequested();
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        // A notch passing over the box would pick another member unseen.
        return true;
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            m_completer.onKeyReleased(m_box, key->key());
        break;
    }
    case QEvent::Drop: {
        // The dropped text replaces the box's text instead of being inserted at the pointer.
        auto *drop = static_cast<QDropEvent *>(event);
        onDropped(drop->mimeData());
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
