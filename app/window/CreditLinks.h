#pragma once

#include "OptionRow.h"

#include <QObject>

class Shell;
class TabList;

// The two "Wendover Robots" credit labels: links to the filter service's home page that
// underline while the pointer is over them.
class CreditLinks final : public QObject
{
    Q_OBJECT

public:
    CreditLinks(const TabList &tabs, Shell &shell, QObject *parent = nullptr);

    void removeUnderlines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shell &m_shell;
    // Copied, not asked of the tabs: the filter also hears the rows' widgets while a tab is
    // being destroyed.
    OptionRow m_feedbackRow;
    OptionRow m_feedbackLeftRow;
};
