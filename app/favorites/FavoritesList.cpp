#include "FavoritesList.h"

namespace {
// Case decides only between entries that are otherwise equal, so the order is always the same.
bool sortsBefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}
} // namespace

FavoritesList::FavoritesList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
}

void FavoritesList::addEntry(const QString &text)
{
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (sortsBefore(text, item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    insertItem(low, entry);
}

bool FavoritesList::selectMatching(const QString &text)
{
    for (int row = 0; row < count(); ++row) {
        if (QString::compare(item(row)->text(), text, Qt::CaseInsensitive) == 0) {
            selectRow(row);
            return true;
        }
    }
    selectRow(-1);
    return false;
}

int FavoritesList::selectedRow() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

QString FavoritesList::selectedText() const
{
    const int selected = selectedRow();
    return selected < 0 ? QString() : item(selected)->text();
}

void FavoritesList::deleteSelected()
{
    const int removed = selectedRow();
    if (removed < 0)
        return;
    delete takeItem(removed);
    selectRow(removed < count() ? removed : removed - 1);
}

void FavoritesList::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

QStringList FavoritesList::entries() const
{
    QStringList texts;
    texts.reserve(count());
    for (int row = 0; row < count(); ++row)
        texts.append(item(row)->text());
    return texts;
}
