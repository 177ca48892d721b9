#pragma once

#include "UserIdCompleter.h"

#include <QObject>

class QComboBox;
class QMimeData;

// An editable box for a member's user ID, as the main and the compact window have it: it
// completes what is typed from its list, takes a dropped text in place of its own, ignores the
// mouse wheel (a notch would swap the ID unseen), and tells when Enter asks for a lookup.
class UserIdBox final : public QObject
{
    Q_OBJECT

public:
    enum class Pick
    {
        // A pick from the list looks the member up.
        LooksUp,
        // A pick only fills the box.
        Fills,
    };

    UserIdBox(QComboBox *box, Pick pick, QObject *parent = nullptr);

    QComboBox *box() const { return m_box; }
    // The ID as typed; empty for a blank box.
    QString userId() const;
    bool hasUserId() const;
    // Puts the dropped text into the box; anything else is ignored.
    void onDropped(const QMimeData *data);

Q_SIGNALS:
    // Enter, or a pick from the list where picks look up, with an ID in the box.
    void lookUpRequested();
    // The box's text changed; hasUserId tells whether it holds an ID.
    void userIdChanged(bool hasUserId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_box;
    QObject *m_edit;
    UserIdCompleter m_completer;
};
