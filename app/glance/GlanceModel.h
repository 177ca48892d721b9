#pragma once

#include "MemberHistory.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace MemberFactTable {
struct Descriptor;
}

// The favorites at a glance: one row per favorite, with the facts of its last lookup or check
// on one site and what changed since the one before, in the card's words and marks. The rows
// follow the favorites; the facts come from the member history.
class GlanceModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the table sorts by: numbers as numbers, dates as dates.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit GlanceModel(QObject *parent = nullptr);

    // The favorites, in the list's order; facts already given for a member stay.
    void setMembers(const QStringList &members);
    // The member's newest lookups, oldest first: the last one and the one before count.
    void setLookups(const QString &member, const QList<MemberLookup> &lookups);
    // A check of the member read worse facts than the lookup before: the row is marked until
    // the window closes.
    void markWorse(const QString &member);

    QString memberAt(int row) const;
    int rowOf(const QString &member) const;
    bool isMarkedWorse(int row) const;

    // Columns: the member, one per fact of the history, when it was read, what changed.
    int memberColumn() const { return 0; }
    int lastReadColumn() const;
    int changesColumn() const;

    // The table with a header row, the facts as numbers (a share as 98.7, a flag as 1 or 0,
    // an unread fact empty), the time in ISO form.
    QByteArray toCsv() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString member;
        std::optional<MemberLookup> last;
        std::optional<MemberLookup> before;
        bool worse = false;
    };

    QVariant factData(const Row &row, const MemberFactTable::Descriptor &descriptor,
                      int role) const;
    QVariant changesData(const Row &row, int role) const;
    QString changesText(const Row &row) const;
    QString heading(int column) const;

    QList<const MemberFactTable::Descriptor *> m_facts;
    QList<Row> m_rows;
};
