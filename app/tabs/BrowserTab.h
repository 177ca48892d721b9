#pragma once

#include "NavigationCommand.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QPushButton;
class QToolBar;
class WebBrowser;

// One page of the tab set: its browser, navigation toolbar and loading marker, on the Home tab
// the address box and Go button, and what the browser last told of its history. It lays itself
// out: a row of its toolbar, its controls and the marker at the right end, the page below.
class BrowserTab : public QWidget
{
    Q_OBJECT

public:
    // The window's texts while the tab is in front: the status bar's, the File menu's print
    // item and the Navigate menu's items for the tab (translated in the "TabSet" context).
    struct WindowTexts
    {
        const char *status;
        const char *printItem;
        const char *goToItem;
        const char *refreshItem;
    };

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
        WindowTexts windowTexts;
    };
    using BrowserFactory = std::function<WebBrowser *(QWidget *parent)>;

    BrowserTab(const Design &design, const BrowserFactory &createBrowser,
               QWidget *parent = nullptr);
    ~BrowserTab() override;

    WebBrowser *browser() const { return m_browser; }
    QToolBar *toolbar() const { return m_toolbar; }
    QLabel *marker() const { return m_marker; }
    // A marker picture at the screen's scale (its 2x artwork on a scaled screen).
    static QPixmap markerPicture(const QString &resource);
    // On the Home tab, the address box and its Go button; null elsewhere.
    QLineEdit *addressEdit() const { return m_addressEdit; }
    QPushButton *goButton() const { return m_goButton; }

    const WindowTexts &windowTexts() const { return m_windowTexts; }
    // The controls that Tab reaches while the tab is in front, in their order, its page last.
    virtual QList<QWidget *> tabStops() const;

    // As the browser last told: its history has a page before or after the one shown.
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }

    // The height the row above the page needs; setRowHeight gives it at least height, so that
    // the pages of the tab set start at the same height whichever tab is in front.
    int rowHeightHint() const;
    void setRowHeight(int height);

Q_SIGNALS:
    // A button of the navigation toolbar was clicked.
    void commandTriggered(NavigationCommand command);

protected:
    // Puts controls into the row, after those already there.
    void addToRow(QLayout *controls);
    // Puts a widget between the row and the page, after any put there before.
    void addAbovePage(QWidget *widget);

private:
    void buildToolbar(const Design &design);
    void buildAddressRow();
    void buildLayout();

    WindowTexts m_windowTexts;
    WebBrowser *m_browser = nullptr;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_marker = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QPushButton *m_goButton = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_row = nullptr;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};
