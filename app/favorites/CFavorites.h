#pragma once

#include <QList>
#include <QString>

// One favorite: a user ID exactly as it was added.
class CFavorite final
{
public:
    explicit CFavorite(const QString &favorite);
    const QString &Favorite() const { return m_favorite; }

private:
    QString m_favorite;
};

// The favorites in the order they were added; duplicates are allowed.
class CFavorites final
{
public:
    using const_iterator = QList<CFavorite>::const_iterator;

    const CFavorite &Add(const QString &favorite);
    int Count() const;
    void Clear();

    // Iteration yields the items from first to last.
    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

private:
    QList<CFavorite> m_items;
};
