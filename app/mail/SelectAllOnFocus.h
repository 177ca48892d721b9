#pragma once

#include <QObject>

class QLineEdit;

// Selects the whole text of a line edit whenever it receives the focus, by any means.
class SelectAllOnFocus final : public QObject
{
    Q_OBJECT

public:
    // Watches edit and lives as its child.
    explicit SelectAllOnFocus(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
};
