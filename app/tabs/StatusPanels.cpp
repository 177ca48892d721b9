#include "StatusPanels.h"

#include <QLabel>

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbrLookwell"));
    setSizeGripEnabled(true);
    const int stretch[] = {3, 2, 1};
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("sbrPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(panel, stretch[i]);
        m_panels[i] = panel;
    }
}

void StatusPanels::setPanelText(int panel, const QString &text)
{
    if (panel >= 0 && panel < static_cast<int>(m_panels.size()))
        m_panels[static_cast<size_t>(panel)]->setText(text);
}

QString StatusPanels::panelText(int panel) const
{
    if (panel < 0 || panel >= static_cast<int>(m_panels.size()))
        return {};
    return m_panels[static_cast<size_t>(panel)]->text();
}
