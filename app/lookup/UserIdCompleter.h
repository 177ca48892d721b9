#pragma once

class QComboBox;

// Completes the text of an editable combo box from the box's own list while the user types.
// The typed characters keep their case; the completed tail is selected so the next typed
// character replaces it.
class UserIdCompleter final
{
public:
    // Key release: after Delete or Backspace in a non-empty box the next change is left alone.
    // key is a Qt::Key value.
    void onKeyReleased(QComboBox *box, int key);
    // Text change: completes typed text from the first list item that begins with it; a text
    // that the list or the program set is left as it stands.
    void complete(QComboBox *box);

    bool suppressesNextChange() const { return m_suppressNextChange; }
    void setSuppressNextChange(bool suppress) { m_suppressNextChange = suppress; }

private:
    bool m_suppressNextChange = false;
};
