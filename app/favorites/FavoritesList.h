#pragma once

#include <QListWidget>
#include <QStringList>

// A list box that keeps its entries in alphabetical order, letter case ignored, with at most
// one entry selected.
class FavoritesList final : public QListWidget
{
    Q_OBJECT

public:
    explicit FavoritesList(QWidget *parent = nullptr);

    // Puts the entry at its sorted place; the selection does not move to it.
    void addEntry(const QString &text);
    // Selects the first entry equal to the text, letter case ignored; selects nothing when
    // there is none. Returns whether an entry is selected.
    bool selectMatching(const QString &text);
    // The selected entry's row, or -1.
    int selectedRow() const;
    // The selected entry's text; empty when nothing is selected.
    QString selectedText() const;
    // Removes the selected entry and selects the one now at its place, or the one before it
    // when the last entry went. Does nothing without a selection.
    void deleteSelected();
    void selectRow(int row);
    QStringList entries() const;
};
