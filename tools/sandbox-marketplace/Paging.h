#pragma once

#include <QList>
#include <QString>

#include <algorithm>

namespace sandbox {

// Which slice of a long list a page shows.
struct Paging
{
    int perPage = 0; // 0 = everything on one page
    int page = 1;
    int pages = 1;
};

// pageText is the requested page; out of range or not a number gives the nearest page.
inline Paging paging(qsizetype total, int perPage, const QString &pageText)
{
    Paging p;
    p.perPage = perPage;
    p.pages = perPage > 0 ? std::max<int>(1, static_cast<int>((total + perPage - 1) / perPage)) : 1;
    bool ok = false;
    const int asked = pageText.toInt(&ok);
    p.page = ok ? std::clamp(asked, 1, p.pages) : 1;
    return p;
}

template <typename T> QList<T> pageSlice(const QList<T> &all, const Paging &p)
{
    if (p.perPage <= 0)
        return all;
    return all.mid(static_cast<qsizetype>(p.page - 1) * p.perPage, p.perPage);
}

} // namespace sandbox
