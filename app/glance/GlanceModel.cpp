#include "GlanceModel.h"

#include "CsvText.h"
#include "MemberFactChanges.h"
#include "MemberFactTable.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>

namespace {
using MemberFactTable::Descriptor;
using MemberFactTable::Kind;

// A worse change is marked by a sign and in words, beside its colour, as on the card.
const QString worseSign = QStringLiteral("\u25BC");
const QColor worseColour(0xb3, 0x26, 0x1e);

bool isNumber(const Descriptor &descriptor)
{
    return descriptor.kind == Kind::Count || descriptor.kind == Kind::Percent;
}

} // namespace

GlanceModel::GlanceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // The history dialog's facts, and the flags it leaves out as it has no yes or no for them.
    for (const Descriptor &descriptor : MemberFactTable::all()) {
        if (descriptor.historyHeading || descriptor.kind == Kind::Flag)
            m_facts.append(&descriptor);
    }
}

int GlanceModel::lastReadColumn() const
{
    return 1 + static_cast<int>(m_facts.size());
}

int GlanceModel::changesColumn() const
{
    return lastReadColumn() + 1;
}

void GlanceModel::setMembers(const QStringList &members)
{
    QList<Row> rows;
    for (const QString &member : members) {
        const int known = rowOf(member);
        rows.append(known >= 0 ? m_rows.at(known) : Row{member, {}, {}, false});
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void GlanceModel::setLookups(const QString &member, const QList<MemberLookup> &lookups)
{
    const int row = rowOf(member);
    if (row < 0)
        return;
    Row &shown = m_rows[row];
    shown.last = lookups.isEmpty() ? std::nullopt : std::optional(lookups.last());
    shown.before =
        lookups.size() < 2 ? std::nullopt : std::optional(lookups.at(lookups.size() - 2));
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GlanceModel::markWorse(const QString &member)
{
    const int row = rowOf(member);
    if (row < 0)
        return;
    m_rows[row].worse = true;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QString GlanceModel::memberAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).member : QString();
}

int GlanceModel::rowOf(const QString &member) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        // The marketplace knows an ID whatever its case.
        if (m_rows.at(row).member.compare(member, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

bool GlanceModel::isMarkedWorse(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).worse;
}

int GlanceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GlanceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : changesColumn() + 1;
}

QString GlanceModel::heading(int column) const
{
    if (column == memberColumn())
        return tr("Member");
    if (column == lastReadColumn())
        return tr("Last read");
    if (column == changesColumn())
        return tr("Changes");
    const Descriptor &descriptor = *m_facts.at(column - 1);
    return descriptor.historyHeading ? MemberFactTable::translated(descriptor.historyHeading)
                                     : MemberFactTable::translated(descriptor.cardText);
}

QVariant GlanceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return heading(section);
    if (role == Qt::TextAlignmentRole && section > 0 &&
        section <= static_cast<int>(m_facts.size()) && isNumber(*m_facts.at(section - 1)))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant GlanceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    if (column == memberColumn()) {
        switch (role) {
        case Qt::DisplayRole:
            return row.worse ? worseSign + QLatin1Char(' ') + row.member : row.member;
        case SortRole:
            return row.member.toLower();
        case Qt::FontRole: {
            QFont font;
            font.setBold(row.worse);
            return row.worse ? QVariant(font) : QVariant();
        }
        case Qt::ToolTipRole:
            return row.worse ? tr("The last check found worse facts than the lookup before")
                             : QVariant();
        default:
            return {};
        }
    }
    if (column == lastReadColumn()) {
        if (!row.last)
            return role == Qt::DisplayRole ? tr("never") : QVariant();
        if (role == Qt::DisplayRole)
            return QLocale().toString(row.last->when.toLocalTime(), QLocale::ShortFormat);
        if (role == SortRole)
            return row.last->when;
        return {};
    }
    if (column == changesColumn())
        return changesData(row, role);
    return factData(row, *m_facts.at(column - 1), role);
}

QVariant GlanceModel::factData(const Row &row, const Descriptor &descriptor, int role) const
{
    const bool read = row.last && row.last->facts.has(descriptor.fact);
    switch (role) {
    case Qt::DisplayRole: {
        if (!read)
            return QString(QChar(0x2013));
        const QVariant value = row.last->facts.value(descriptor.fact);
        if (descriptor.kind == Kind::Flag)
            return row.last->facts.flag(descriptor.fact) ? tr("yes") : QString();
        const QString text = MemberFactTable::valueText(descriptor.kind, value);
        return descriptor.kind == Kind::Percent ? text + QLocale().percent() : text;
    }
    case SortRole:
        // Unread facts sort below every read one.
        if (!read)
            return isNumber(descriptor) ? QVariant(-1.0) : QVariant(QString());
        if (isNumber(descriptor))
            return row.last->facts.value(descriptor.fact).toDouble();
        return MemberFactTable::plainText(descriptor, row.last->facts);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return read ? QVariant() : tr("not read");
    case Qt::TextAlignmentRole:
        return isNumber(descriptor) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QString GlanceModel::changesText(const Row &row) const
{
    if (!row.last || !row.before)
        return {};
    const QList<MemberFactChanges::Change> changes = MemberFactChanges::since(
        row.before->facts, row.before->when, row.last->facts, row.last->when);
    if (changes.isEmpty())
        return tr("no change since %1")
            .arg(MemberFactChanges::whenText(row.before->when, row.last->when));
    QStringList texts;
    for (const MemberFactChanges::Change &change : changes)
        texts.append(MemberFactChanges::namedText(change));
    return texts.join(QStringLiteral("; "));
}

QVariant GlanceModel::changesData(const Row &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case SortRole:
    case Qt::ToolTipRole:
        return changesText(row);
    case Qt::ForegroundRole:
        return changesText(row).contains(worseSign) ? QVariant(QBrush(worseColour)) : QVariant();
    default:
        return {};
    }
}

QByteArray GlanceModel::toCsv() const
{
    QStringList header;
    for (int column = 0; column < columnCount(); ++column)
        header.append(heading(column));
    QList<QStringList> rows;
    for (const Row &row : m_rows) {
        QStringList fields{row.member};
        for (const Descriptor *descriptor : m_facts)
            fields.append(row.last ? MemberFactTable::plainText(*descriptor, row.last->facts)
                                   : QString());
        fields.append(row.last ? row.last->when.toUTC().toString(Qt::ISODate) : QString());
        fields.append(changesText(row));
        rows.append(fields);
    }
    return CsvText::table(header, rows);
}
