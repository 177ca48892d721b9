#include "EditCommands.h"

#include "BrowserTab.h"
#include "FindBar.h"
#include "MainMenuActions.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

EditCommands::EditCommands(const TabList &tabs, const MainMenuActions &menus, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_menus(menus)
{
    for (size_t i = 0; i < m_findBars.size(); ++i) {
        WebBrowser *browser = m_tabs.tab(i)->browser();
        m_findBars[i] = new FindBar(browser, browser->widget()->parentWidget());
        m_findBars[i]->setObjectName(QStringLiteral("findBar%1").arg(i));
    }
    const MainMenuActions &m = m_menus;
    connect(m.editCut, &QAction::triggered, this, &EditCommands::cut);
    connect(m.editCopy, &QAction::triggered, this, &EditCommands::copy);
    connect(m.editPaste, &QAction::triggered, this, &EditCommands::paste);
    connect(m.editFind, &QAction::triggered, this, &EditCommands::find);
}

FindBar *EditCommands::findBar(int tabIndex) const
{
    if (tabIndex < 0 || tabIndex >= static_cast<int>(m_findBars.size()))
        return nullptr;
    return m_findBars[static_cast<size_t>(tabIndex)];
}

void EditCommands::find()
{
    if (FindBar *bar = findBar(m_tabs.currentIndex()))
        bar->open();
}

void EditCommands::cut()
{
    onClipboardCommand(Clipboard::Cut);
}

void EditCommands::copy()
{
    onClipboardCommand(Clipboard::Copy);
}

void EditCommands::paste()
{
    onClipboardCommand(Clipboard::Paste);
}

WebBrowser *EditCommands::focusedBrowser() const
{
    for (const BrowserTab *tab : m_tabs) {
        if (tab->browser()->hasFocus())
            return tab->browser();
    }
    return nullptr;
}

void EditCommands::onClipboardCommand(Clipboard command)
{
    // Pages only give their selection away; cutting and pasting there does nothing.
    if (WebBrowser *browser = focusedBrowser()) {
        if (command == Clipboard::Copy)
            browser->copySelection();
        return;
    }
    QWidget *focus = QApplication::focusWidget();
    if (auto *box = qobject_cast<QComboBox *>(focus))
        focus = box->lineEdit();
    auto apply = [command](auto *editor) {
        switch (command) {
        case Clipboard::Cut:
            editor->cut();
            break;
        case Clipboard::Copy:
            editor->copy();
            break;
        case Clipboard::Paste:
            editor->paste();
            break;
        }
    };
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        apply(line);
    else if (auto *text = qobject_cast<QTextEdit *>(focus))
        apply(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        apply(plain);
}
