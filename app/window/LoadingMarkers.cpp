#include "LoadingMarkers.h"

#include "BrowserTab.h"
#include "FrontFirst.h"
#include "StatusPanels.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

LoadingMarkers::LoadingMarkers(const TabList &tabs, StatusPanels *statusPanels, QWidget &window,
                               const FrontFirst &frontFirst, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_markerTimer(new QTimer(this))
    , m_statusPanels(statusPanels)
    , m_window(window)
    , m_frontFirst(frontFirst)
{
    m_markerTimer->setObjectName(QStringLiteral("timStar"));
    m_markerTimer->setInterval(300);
    connect(m_markerTimer, &QTimer::timeout, this, &LoadingMarkers::updateMarkers);
}

QString LoadingMarkers::loadingTooltip()
{
    return tr("Loading page.  Please wait.");
}

QString LoadingMarkers::idleTooltip()
{
    return tr("This icon will brighten and blink when a web page is loading");
}

QString LoadingMarkers::pictureResource(MarkerState::Picture picture)
{
    switch (picture) {
    case MarkerState::LoadingPicture:
        return QStringLiteral(":/markers/star-loading.png");
    case MarkerState::BlinkPicture:
        return QStringLiteral(":/markers/star-blink.png");
    case MarkerState::IdlePicture:
        return QStringLiteral(":/markers/star-idle.png");
    case MarkerState::Unchanged:
        break;
    }
    return {};
}

void LoadingMarkers::updateMarkers()
{
    const int currentIndex = m_tabs.currentIndex();
    bool currentTabLoading = false;
    for (int index = 0; index < TabCount; ++index) {
        const BrowserTab *tab = m_tabs.tab(index);
        const bool busy = tab->browser()->busy() || m_frontFirst.isWaiting(index);
        if (busy && index == currentIndex)
            currentTabLoading = true;
        const MarkerState::Step step =
            MarkerState::advance(m_markers[static_cast<size_t>(index)], busy);
        if (step.picture != MarkerState::Unchanged)
            tab->marker()->setPixmap(BrowserTab::markerPicture(pictureResource(step.picture)));
        if (step.tooltip == MarkerState::Tooltip::Loading)
            tab->marker()->setToolTip(loadingTooltip());
        else if (step.tooltip == MarkerState::Tooltip::Idle)
            tab->marker()->setToolTip(idleTooltip());
    }

    m_statusPanels->setPanelText(1,
                                 currentTabLoading ? tr("Loading Page. Please wait.") : QString());

    if (currentIndex < 0 || currentIndex >= TabCount)
        return;
    const WebBrowser *front = m_tabs.browser(currentIndex);
    // The welcome page leaves the caption as it was.
    if (front->locationName() == QLatin1String("OpeningScreen.htm"))
        return;
    const QString name = front->pageTitle().isEmpty() ? front->locationName() : front->pageTitle();
    // A page of the program's own, such as its help, already names it.
    const QString program = tr("Lookwell Pro");
    m_window.setWindowTitle(name.startsWith(program) ? name : program + QLatin1Char(' ') + name);
}
