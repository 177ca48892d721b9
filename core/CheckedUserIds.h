#pragma once

#include <QObject>
#include <QStringList>

// The user IDs looked up in this run, in the order they were first looked up. Every main window
// of the run shares one list: the welcome page promises they stay offered until the program is
// closed, not until one of its windows is.
class CheckedUserIds final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList &ids() const { return m_ids; }
    // Adds an ID not yet in the list (case counts, as in the user-ID box); true when it was new.
    bool add(const QString &userId);

Q_SIGNALS:
    void added(const QString &userId);

private:
    QStringList m_ids;
};
