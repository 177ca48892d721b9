#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class WebBrowser;

// One page of the tab set: its browser, navigation toolbar and loading marker, on the Home tab
// the address box and Go button, and what the browser last told of its history.
class BrowserTab : public QWidget
{
    Q_OBJECT

public:
    // How each tab's names, captions and tooltips differ.
    struct Design
    {
        const char *caption;
        const char *pageName;
        const char *browserName;
        const char *toolbarName;
        const char *starName;
        bool addressRow; // an address box and a Go button above the page
        const char *homeTooltip;
        const char *printTooltip;
    };
    using BrowserFactory = std::function<WebBrowser *(QWidget *parent)>;

    BrowserTab(const Design &design, const BrowserFactory &createBrowser,
               QWidget *parent = nullptr);
    ~BrowserTab() override;

    WebBrowser *browser() const { return m_browser; }
    QToolBar *toolbar() const { return m_toolbar; }
    QLabel *marker() const { return m_marker; }
    // On the Home tab, the address box and its Go button; null elsewhere.
    QLineEdit *addressEdit() const { return m_addressEdit; }
    QPushButton *goButton() const { return m_goButton; }

    // As the browser last told: its history has a page before or after the one shown.
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }

Q_SIGNALS:
    // A button of the navigation toolbar, by its command word ("Back", "Forward", "Stop",
    // "Home", "Refresh", "Print").
    void commandTriggered(const QString &command);

private:
    void buildToolbar(const Design &design);
    void buildAddressRow();

    WebBrowser *m_browser = nullptr;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_marker = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QPushButton *m_goButton = nullptr;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};
