#include "BrowserTab.h"

#include "WebBrowser.h"

#include <QAction>
#include <QBoxLayout>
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

QPixmap BrowserTab::markerPicture(const QString &resource)
{
    // The markers' pictures are 26 pixels square at scale 1.
    return QIcon(resource).pixmap(QSize(26, 26));
}

BrowserTab::BrowserTab(const Design &design, const BrowserFactory &createBrowser, QWidget *parent)
    : QWidget(parent)
    , m_windowTexts(design.windowTexts)
{
    setObjectName(QString::fromLatin1(design.pageName));
    buildToolbar(design);

    m_marker = new QLabel(this);
    m_marker->setObjectName(QString::fromLatin1(design.starName));
    m_marker->setAlignment(Qt::AlignCenter);
    m_marker->setPixmap(markerPicture(QStringLiteral(":/markers/star-idle.png")));
    // Every picture is of one size: held fixed, a blink redraws the marker alone instead of
    // laying out every tab's row again while the pages load.
    m_marker->setFixedSize(m_marker->sizeHint());
    // A marker only shows the load; it is no stop for the keyboard.
    m_marker->setFocusPolicy(Qt::NoFocus);
    // Only the tab in front shows its marker; the rows of the others keep its room.
    QSizePolicy policy = m_marker->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_marker->setSizePolicy(policy);

    m_browser = createBrowser(this);
    m_browser->setObjectName(QString::fromLatin1(design.browserName));
    m_browser->widget()->setObjectName(QString::fromLatin1(design.browserName) +
                                       QStringLiteral("View"));
    buildLayout();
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

void BrowserTab::buildLayout()
{
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 2);
    m_row->addWidget(m_toolbar, 0, Qt::AlignVCenter);
    // The marker stays at the right end of the row, whatever the controls before it need.
    m_row->addStretch(1);
    m_row->addWidget(m_marker, 0, Qt::AlignVCenter);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 2, 6, 6);
    // A hint bar sits right on its page.
    m_layout->setSpacing(0);
    m_layout->addLayout(m_row);
    m_layout->addWidget(m_browser->widget(), 1);
}

void BrowserTab::addToRow(QLayout *controls)
{
    // Before the stretch that keeps the marker right.
    m_row->insertLayout(m_row->count() - 2, controls);
}

void BrowserTab::addAbovePage(QWidget *widget)
{
    m_layout->insertWidget(m_layout->indexOf(m_browser->widget()), widget);
}

QList<QWidget *> BrowserTab::tabStops() const
{
    QList<QWidget *> stops;
    // The address bar stays reachable by keyboard on Home.
    if (m_addressEdit)
        stops << m_addressEdit << m_goButton;
    stops << m_browser->widget();
    return stops;
}

int BrowserTab::rowHeightHint() const
{
    return m_row->sizeHint().height();
}

void BrowserTab::setRowHeight(int height)
{
    // The marker stands the row's whole height; the controls centre themselves in it.
    m_marker->setMinimumHeight(height);
}

void BrowserTab::buildToolbar(const Design &design)
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QString::fromLatin1(design.toolbarName));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Six buttons in the designed width: no extension arrow.
    m_toolbar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }"));
    using Command = NavigationCommand;
    const struct
    {
        Command command;
        const char *key;
        QString tooltip;
        const char *icon;
    } buttons[] = {
        {Command::Back, "Back", translated(QT_TRANSLATE_NOOP("TabPages", "Back")),
         ":/navigation/back.png"},
        {Command::Forward, "Forward", translated(QT_TRANSLATE_NOOP("TabPages", "Forward")),
         ":/navigation/forward.png"},
        {Command::Stop, "Stop", translated(QT_TRANSLATE_NOOP("TabPages", "Stop")),
         ":/navigation/stop.png"},
        {Command::Home, "Home", translated(design.homeTooltip), ":/navigation/home.png"},
        {Command::Refresh, "Refresh", translated(QT_TRANSLATE_NOOP("TabPages", "Refresh")),
         ":/navigation/refresh.png"},
        {Command::Print, "Print", translated(design.printTooltip), ":/navigation/print.png"},
    };
    for (const auto &button : buttons) {
        QAction *action =
            m_toolbar->addAction(QIcon(QString::fromLatin1(button.icon)), button.tooltip);
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(button.tooltip);
        connect(action, &QAction::triggered, this,
                [this, command = button.command] { Q_EMIT commandTriggered(command); });
    }
}

void BrowserTab::buildAddressRow()
{
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("txtAddress"));
    m_goButton = new QPushButton(translated(QT_TRANSLATE_NOOP("TabPages", "&Go")), this);
    m_goButton->setObjectName(QStringLiteral("cmdGo"));
    m_goButton->setToolTip(translated(
        QT_TRANSLATE_NOOP("TabPages", "Go to the web page address in the box to the left.")));
    auto *address = new QHBoxLayout;
    address->addWidget(m_addressEdit, 1);
    address->addWidget(m_goButton);
    // The address box takes the room the stretch would have; the marker still ends the row.
    addToRow(address);
    m_row->setStretchFactor(address, 1);
}
