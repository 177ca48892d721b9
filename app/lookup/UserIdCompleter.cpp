#include "UserIdCompleter.h"

#include <QComboBox>
#include <QLineEdit>

void UserIdCompleter::onKeyReleased(QComboBox *box, int key)
{
    if (box->currentText().isEmpty())
        return;
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        setSuppressNextChange(true);
}

void UserIdCompleter::complete(QComboBox *box)
{
    if (m_suppressNextChange) {
        setSuppressNextChange(false);
        return;
    }
    QLineEdit *edit = box->lineEdit();
    if (!edit)
        return;
    // Only typed text is completed: a pick from the list or a text put in by the program
    // (both reset the edit's modified flag) names its member exactly.
    if (!edit->isModified())
        return;
    const QString typed = box->currentText();
    if (typed.isEmpty())
        return;
    const int index = box->findText(typed, Qt::MatchStartsWith);
    if (index < 0)
        return;
    const QString item = box->itemText(index);
    if (item.size() == typed.size())
        return;

    // The insertion below changes the text again; that change must not be completed.
    setSuppressNextChange(true);
    const qsizetype tailLength = item.size() - typed.size();
    edit->insert(item.right(tailLength));
    edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(tailLength));
}
