#pragma once

#include <QLineEdit>

// A line edit whose text becomes the text dragged over it, at once, before any drop.
// A drag without text leaves it as it is.
class RecipientEdit final : public QLineEdit
{
    Q_OBJECT

public:
    explicit RecipientEdit(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool takeDraggedText(QDropEvent *event);
};
