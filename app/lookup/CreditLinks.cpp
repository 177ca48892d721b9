#include "CreditLinks.h"

#include "Hosts.h"
#include "MainControls.h"
#include "Shell.h"
#include "WebBrowser.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {
void setUnderline(QLabel *label, bool underline)
{
    QFont font = label->font();
    if (font.underline() == underline)
        return;
    font.setUnderline(underline);
    label->setFont(font);
}
} // namespace

CreditLinks::CreditLinks(MainControls &controls, Shell &shell, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_shell(shell)
{
    const LookupOptionControls &o = m_controls.options;
    for (QObject *watched :
         {static_cast<QObject *>(o.lblWendoverRobets1), static_cast<QObject *>(o.lblCourtesyOf),
          static_cast<QObject *>(o.chkFeedbackNegOnly), static_cast<QObject *>(o.lblWendover2),
          static_cast<QObject *>(o.lblCourtesy2), static_cast<QObject *>(o.lblParen2),
          static_cast<QObject *>(o.chkFeedbackLeftNegOnly),
          static_cast<QObject *>(m_controls.SSTab1),
          static_cast<QObject *>(m_controls.SSTab1->tabBar())})
        watched->installEventFilter(this);
    for (const TabPage &tab : m_controls.tabs) {
        tab.page->setMouseTracking(true);
        tab.page->installEventFilter(this);
    }
    // Leaving the feedback page for its browser also clears its link.
    connect(m_controls.feedbackBrowser(), &WebBrowser::focusGained, this,
            [this] { setUnderline(m_controls.options.lblWendoverRobets1, false); });
}

void CreditLinks::removeUnderlines()
{
    setUnderline(m_controls.options.lblWendoverRobets1, false);
    setUnderline(m_controls.options.lblWendover2, false);
}

bool CreditLinks::eventFilter(QObject *watched, QEvent *event)
{
    const LookupOptionControls &o = m_controls.options;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (watched == o.lblWendoverRobets1)
            setUnderline(o.lblWendoverRobets1, true);
        else if (watched == o.lblCourtesyOf || watched == o.chkFeedbackNegOnly)
            setUnderline(o.lblWendoverRobets1, false);
        else if (watched == o.lblWendover2)
            setUnderline(o.lblWendover2, true);
        else if (watched == o.lblCourtesy2 || watched == o.lblParen2 ||
                 watched == o.chkFeedbackLeftNegOnly)
            setUnderline(o.lblWendover2, false);
        else if (type == QEvent::Enter)
            removeUnderlines(); // the tab set itself; its moves also arrive from the labels
    } else if (type == QEvent::MouseButtonRelease &&
               (watched == o.lblWendoverRobets1 || watched == o.lblWendover2) &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_shell.openUrl(Hosts::text(Hosts::filterHomePage));
    }
    return QObject::eventFilter(watched, event);
}
