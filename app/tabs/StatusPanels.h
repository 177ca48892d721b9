#pragma once

#include <array>
#include <QStatusBar>

class QLabel;

// A status bar of three text panels: the tab in front, page loading, auto-refresh.
class StatusPanels final : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent = nullptr);

    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;

private:
    std::array<QLabel *, 3> m_panels{};
};
