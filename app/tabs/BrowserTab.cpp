#include "BrowserTab.h"

#include "WebBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>

namespace {
// The tab set's texts keep one translation context.
QString translated(const char *text)
{
    return QCoreApplication::translate("TabPages", text);
}
} // namespace

BrowserTab::BrowserTab(const Design &design, const BrowserFactory &createBrowser, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(design.pageName));
    buildToolbar(design);

    m_marker = new QLabel(this);
    m_marker->setObjectName(QString::fromLatin1(design.starName));
    m_marker->setAlignment(Qt::AlignCenter);
    m_marker->setPixmap(QPixmap(QStringLiteral(":/markers/star-idle.png")));
    // A marker only shows the load; it is no stop for the keyboard.
    m_marker->setFocusPolicy(Qt::NoFocus);

    m_browser = createBrowser(this);
    m_browser->setObjectName(QString::fromLatin1(design.browserName));
    m_browser->widget()->setObjectName(QString::fromLatin1(design.browserName) +
                                       QStringLiteral("View"));
    if (design.addressRow)
        buildAddressRow();
    connect(m_browser, &WebBrowser::commandStateChanged, this, [this](int command, bool enable) {
        if (command == WebBrowser::NavigateForwardCommand)
            m_canGoForward = enable;
        else if (command == WebBrowser::NavigateBackCommand)
            m_canGoBack = enable;
    });
}

BrowserTab::~BrowserTab() = default;

void BrowserTab::buildToolbar(const Design &design)
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QString::fromLatin1(design.toolbarName));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Six buttons in the designed width: no extension arrow.
    m_toolbar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }"));
    const struct
    {
        const char *key;
        QString tooltip;
        const char *icon;
    } buttons[] = {
        {"Back", translated(QT_TRANSLATE_NOOP("TabPages", "Back")), ":/navigation/back.png"},
        {"Forward", translated(QT_TRANSLATE_NOOP("TabPages", "Forward")),
         ":/navigation/forward.png"},
        {"Stop", translated(QT_TRANSLATE_NOOP("TabPages", "Stop")), ":/navigation/stop.png"},
        {"Home", translated(design.homeTooltip), ":/navigation/home.png"},
        {"Refresh", translated(QT_TRANSLATE_NOOP("TabPages", "Refresh")),
         ":/navigation/refresh.png"},
        {"Print", translated(design.printTooltip), ":/navigation/print.png"},
    };
    for (const auto &button : buttons) {
        QAction *action =
            m_toolbar->addAction(QIcon(QString::fromLatin1(button.icon)), button.tooltip);
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(button.tooltip);
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction *button) { Q_EMIT commandTriggered(button->objectName()); });
}

void BrowserTab::buildAddressRow()
{
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("txtAddress"));
    m_goButton = new QPushButton(translated(QT_TRANSLATE_NOOP("TabPages", "&Go")), this);
    m_goButton->setObjectName(QStringLiteral("cmdGo"));
    m_goButton->setToolTip(translated(
        QT_TRANSLATE_NOOP("TabPages", "Go to the web page address in the box to the left.")));
}
