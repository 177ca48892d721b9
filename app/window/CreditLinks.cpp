#include "CreditLinks.h"

#include "Hosts.h"
#include "LookupTab.h"
#include "Shell.h"
#include "TabList.h"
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

CreditLinks::CreditLinks(const TabList &tabs, Shell &shell, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_feedbackRow(tabs.lookupTab(FeedbackTab)->options())
    , m_feedbackLeftRow(tabs.lookupTab(FeedbackLeftTab)->options())
{
    const OptionRow &feedbackRow = m_feedbackRow;
    const OptionRow &feedbackLeftRow = m_feedbackLeftRow;
    for (QObject *watched :
         {static_cast<QObject *>(feedbackRow.creditLink),
          static_cast<QObject *>(feedbackRow.courtesyLabel),
          static_cast<QObject *>(feedbackRow.negativeOnlyBox),
          static_cast<QObject *>(feedbackLeftRow.creditLink),
          static_cast<QObject *>(feedbackLeftRow.courtesyLabel),
          static_cast<QObject *>(feedbackLeftRow.creditParen),
          static_cast<QObject *>(feedbackLeftRow.negativeOnlyBox),
          static_cast<QObject *>(tabs.widget()), static_cast<QObject *>(tabs.widget()->tabBar())})
        watched->installEventFilter(this);
    for (BrowserTab *tab : tabs) {
        tab->setMouseTracking(true);
        tab->installEventFilter(this);
    }
    // Leaving the feedback page for its browser also clears its link.
    connect(tabs.browser(FeedbackTab), &WebBrowser::focusGained, this,
            [this] { setUnderline(m_feedbackRow.creditLink, false); });
}

void CreditLinks::removeUnderlines()
{
    setUnderline(m_feedbackRow.creditLink, false);
    setUnderline(m_feedbackLeftRow.creditLink, false);
}

bool CreditLinks::eventFilter(QObject *watched, QEvent *event)
{
    const OptionRow &feedbackRow = m_feedbackRow;
    const OptionRow &feedbackLeftRow = m_feedbackLeftRow;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (watched == feedbackRow.creditLink)
            setUnderline(feedbackRow.creditLink, true);
        else if (watched == feedbackRow.courtesyLabel || watched == feedbackRow.negativeOnlyBox)
            setUnderline(feedbackRow.creditLink, false);
        else if (watched == feedbackLeftRow.creditLink)
            setUnderline(feedbackLeftRow.creditLink, true);
        else if (watched == feedbackLeftRow.courtesyLabel ||
                 watched == feedbackLeftRow.creditParen ||
                 watched == feedbackLeftRow.negativeOnlyBox)
            setUnderline(feedbackLeftRow.creditLink, false);
        else if (type == QEvent::Enter)
            removeUnderlines(); // the tab set itself; its moves also arrive from the labels
    } else if (type == QEvent::MouseButtonRelease &&
               (watched == feedbackRow.creditLink || watched == feedbackLeftRow.creditLink) &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_shell.openUrl(Hosts::text(Hosts::filterHomePage));
    }
    return QObject::eventFilter(watched, event);
}
