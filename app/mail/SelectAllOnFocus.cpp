#include "SelectAllOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>

SelectAllOnFocus::SelectAllOnFocus(QLineEdit *edit)
    : QObject(edit)
    , m_edit(edit)
{
    edit->installEventFilter(this);
}

bool SelectAllOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        // After the event: a mouse press that brought the focus would place the caret and
        // undo a selection made now.
        QMetaObject::invokeMethod(m_edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
