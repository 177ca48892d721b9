#pragma once

#include <QObject>

class TabList;

// Reads what a lookup tab's page of today's marketplace says about the member, once the page
// has come as asked, and keeps it on the tab. A page that did not come as asked, of a kind
// without rules, or of another member than the one asked for leaves the tab with no facts.
class MemberFactReader final : public QObject
{
    Q_OBJECT

public:
    explicit MemberFactReader(const TabList &tabs, QObject *parent = nullptr);

private:
    void onOutcomeChanged(int tabIndex);

    const TabList &m_tabs;
};
