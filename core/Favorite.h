#pragma once

#include <QString>

// One favorite: a user ID exactly as it was added.
class Favorite final
{
public:
    explicit Favorite(const QString &userId);
    const QString &userId() const { return m_userId; }

private:
    QString m_userId;
};
