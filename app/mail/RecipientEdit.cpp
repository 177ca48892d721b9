#include "RecipientEdit.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

RecipientEdit::RecipientEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void RecipientEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (takeDraggedText(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RecipientEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (takeDraggedText(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RecipientEdit::dropEvent(QDropEvent *event)
{
    // The text is already in place; the drop must not insert it a second time.
    if (takeDraggedText(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool RecipientEdit::takeDraggedText(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasText())
        return false;
    const QString text = data->text();
    if (this->text() != text)
        setText(text);
    return true;
}
