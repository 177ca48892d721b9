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
    for (QObject *watched : {static_cast<QObject *>(o.feedbackCreditLink),
                             static_cast<QObject *>(o.feedbackCourtesyLabel),
                             static_cast<QObject *>(o.feedbackNegativeOnlyBox),
                             static_cast<QObject *>(o.feedbackLeftCreditLink),
                             static_cast<QObject *>(o.feedbackLeftCourtesyLabel),
                             static_cast<QObject *>(o.feedbackLeftCreditParen),
                             static_cast<QObject *>(o.feedbackLeftNegativeOnlyBox),
                             static_cast<QObject *>(m_controls.tabWidget),
                             static_cast<QObject *>(m_controls.tabWidget->tabBar())})
        watched->installEventFilter(this);
    for (BrowserTab *tab : m_controls.tabs) {
        tab->setMouseTracking(true);
        tab->installEventFilter(this);
    }
    // Leaving the feedback page for its browser also clears its link.
    connect(m_controls.feedbackBrowser(), &WebBrowser::focusGained, this,
            [this] { setUnderline(m_controls.options.feedbackCreditLink, false); });
}

void CreditLinks::removeUnderlines()
{
    setUnderline(m_controls.options.feedbackCreditLink, false);
    setUnderline(m_controls.options.feedbackLeftCreditLink, false);
}

bool CreditLinks::eventFilter(QObject *watched, QEvent *event)
{
    const LookupOptionControls &o = m_controls.options;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (watched == o.feedbackCreditLink)
            setUnderline(o.feedbackCreditLink, true);
        else if (watched == o.feedbackCourtesyLabel || watched == o.feedbackNegativeOnlyBox)
            setUnderline(o.feedbackCreditLink, false);
        else if (watched == o.feedbackLeftCreditLink)
            setUnderline(o.feedbackLeftCreditLink, true);
        else if (watched == o.feedbackLeftCourtesyLabel || watched == o.feedbackLeftCreditParen ||
                 watched == o.feedbackLeftNegativeOnlyBox)
            setUnderline(o.feedbackLeftCreditLink, false);
        else if (type == QEvent::Enter)
            removeUnderlines(); // the tab set itself; its moves also arrive from the labels
    } else if (type == QEvent::MouseButtonRelease &&
               (watched == o.feedbackCreditLink || watched == o.feedbackLeftCreditLink) &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_shell.openUrl(Hosts::text(Hosts::filterHomePage));
    }
    return QObject::eventFilter(watched, event);
}
