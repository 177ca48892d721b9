#include "TabSet.h"

#include "BrowserTab.h"
#include "HintBar.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainMenuActions.h"
#include "StatusPanels.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {
// The hint bar of a lookup tab; none on the Home tab.
HintBar *hintBarOf(const BrowserTab *tab)
{
    const auto *lookup = qobject_cast<const LookupTab *>(tab);
    return lookup ? lookup->hintBar() : nullptr;
}
} // namespace

namespace {
void setTabStop(QWidget *widget, bool tabStop)
{
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}
} // namespace

TabSet::TabSet(const TabList &tabs, const MainMenuActions &menus, QComboBox *userIdBox,
               StatusPanels *statusPanels, LookupPages &pages, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_menus(menus)
    , m_userIdBox(userIdBox)
    , m_addressEdit(tabs.tab(HomeTab)->addressEdit())
    , m_goButton(tabs.tab(HomeTab)->goButton())
    , m_statusPanels(statusPanels)
    , m_pages(pages)
{
    connect(m_tabs.widget(), &QTabWidget::currentChanged, this, &TabSet::onTabChanged);
    // The navigation buttons of a tab are reached with Tab like its option controls.
    for (BrowserTab *tab : m_tabs) {
        for (QAction *action : tab->toolbar()->actions()) {
            if (QWidget *button = tab->toolbar()->widgetForAction(action))
                button->setFocusPolicy(Qt::TabFocus);
        }
    }
}

void TabSet::onTabChanged()
{
    const int index = m_tabs.currentIndex();
    if (index >= 0 && index < TabCount) {
        const BrowserTab::WindowTexts &texts = m_tabs.tab(index)->windowTexts();
        m_statusPanels->setPanelText(0, tr(texts.status));
        setNavigateCaptions(index);
        // The site's home page takes the place of a welcome page, shown or still to come.
        if (index == HomeTab && m_pages.homeShowsWelcomePage())
            m_pages.loadHomePage();
        m_menus.filePrint->setText(tr(texts.printItem));
        hideMarkers();
        m_tabs.tab(index)->marker()->setVisible(true);
        applyCaptions(index);
    }
    updateTabStops();
}

void TabSet::applyCaptions(int index)
{
    const OptionRow &sellerRow = m_tabs.lookupTab(SellerTab)->options();
    const OptionRow &bidderRow = m_tabs.lookupTab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.lookupTab(FeedbackLeftTab)->options();
    if (index == HomeTab) {
        m_goButton->setText(tr(QT_TRANSLATE_NOOP("TabSet", "&Go")));
        bidderRow.highBidderOnlyBox->setText(
            tr(QT_TRANSLATE_NOOP("TabSet", "Only if high bidder")));
        return;
    }
    const QString sortWithLetter = tr(QT_TRANSLATE_NOOP("TabSet", "S&ort:"));
    const QString sort = tr(QT_TRANSLATE_NOOP("TabSet", "Sort:"));
    sellerRow.sortLabel->setText(index == SellerTab ? sortWithLetter : sort);
    bidderRow.sortLabel->setText(index == BidderTab ? sortWithLetter : sort);

    const QString negOnly = tr(QT_TRANSLATE_NOOP("TabSet", "Negative and Neutral Only"));
    const QString negOnlyWithLetter = tr(QT_TRANSLATE_NOOP("TabSet", "Negative and Neutral Onl&y"));
    feedbackRow.negativeOnlyBox->setText(index == FeedbackTab ? negOnlyWithLetter : negOnly);
    feedbackLeftRow.negativeOnlyBox->setText(index == FeedbackLeftTab ? negOnlyWithLetter
                                                                      : negOnly);

    if (index == FeedbackTab) {
        feedbackRow.perPageLabel->setText(tr(QT_TRANSLATE_NOOP("TabSet", "Feedbac&k per page:")));
        feedbackLeftRow.perPageLabel->setText(
            tr(QT_TRANSLATE_NOOP("TabSet", "Feedback per page:")));
    } else if (index == FeedbackLeftTab) {
        feedbackRow.perPageLabel->setText(tr(QT_TRANSLATE_NOOP("TabSet", "Feedback per page:")));
        feedbackLeftRow.perPageLabel->setText(
            tr(QT_TRANSLATE_NOOP("TabSet", "Feedbac&k per page")));
    }
}

void TabSet::setNavigateCaptions(int tab)
{
    if (tab < 0 || tab >= TabCount)
        return;
    const BrowserTab::WindowTexts &texts = m_tabs.tab(tab)->windowTexts();
    m_menus.navigateRefreshCurrent->setText(tr(texts.refreshItem));
    m_menus.navigateCurrentTab->setText(tr(texts.goToItem));
}

void TabSet::hideMarkers()
{
    for (BrowserTab *tab : m_tabs)
        tab->marker()->setVisible(false);
}

void TabSet::updateTabStops()
{
    // Only the tab in front is reached with Tab; the others' controls keep their clicks.
    const int front = m_tabs.currentIndex();
    for (int index = 0; index < TabCount; ++index) {
        for (QWidget *widget : m_tabs.tab(index)->tabStops())
            setTabStop(widget, index == front);
    }
}

QList<QWidget *> TabSet::focusChain() const
{
    const QList<QWidget *> top = {m_userIdBox, m_tabs.widget()->tabBar()};
    const int index = m_tabs.currentIndex();
    if (index < 0 || index >= TabCount)
        return top;
    const BrowserTab *tab = m_tabs.tab(index);
    QWidget *browser = tab->browser()->widget();

    // The page's controls stand in one band above the browser: left to right, and top to
    // bottom where two share a column.
    QList<QWidget *> controls;
    QList<QWidget *> hint;
    for (QWidget *widget : tab->findChildren<QWidget *>()) {
        if (widget == browser || browser->isAncestorOf(widget) ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // The hint bar stands between the band and the browser, whatever its width.
        if (hintBarOf(tab) && hintBarOf(tab)->isAncestorOf(widget))
            hint.append(widget);
        else
            controls.append(widget);
    }
    const auto topLeft = [&tab](const QWidget *widget) {
        return widget->mapTo(tab, QPoint(0, 0));
    };
    std::stable_sort(controls.begin(), controls.end(), [&](QWidget *a, QWidget *b) {
        const QPoint pa = topLeft(a);
        const QPoint pb = topLeft(b);
        return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return top + controls + hint + QList<QWidget *>{browser};
}

bool TabSet::moveFocus(bool forward)
{
    // Walked here rather than through the window's focus chain: the web engine replaces the
    // widget that holds a browser's focus whenever a page moves to another renderer.
    const QList<QWidget *> chain = focusChain();
    QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size() && focus; ++i) {
        if (chain.at(i) == focus || chain.at(i)->isAncestorOf(focus)) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const qsizetype step = forward ? 1 : chain.size() - 1;
    for (qsizetype i = (at + step) % chain.size(); i != at; i = (i + step) % chain.size()) {
        QWidget *next = chain.at(i);
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}
