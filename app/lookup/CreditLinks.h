#pragma once

#include <QObject>

struct MainControls;
class Shell;

// The two "Wendover Robots" credit labels: links to the filter service's home page that
// underline while the pointer is over them.
class CreditLinks final : public QObject
{
    Q_OBJECT

public:
    CreditLinks(MainControls &controls, Shell &shell, QObject *parent = nullptr);

    void removeUnderlines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainControls &m_controls;
    Shell &m_shell;
};
