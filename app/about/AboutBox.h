#pragma once

#include "SystemInfoLookup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class Shell;

// The About box: title, version record, the maker's home page as a link that lights up
// under the pointer, and a button that starts the system-information program.
class AboutBox final : public QDialog
{
    Q_OBJECT

public:
    AboutBox(Shell &shell, SystemInfoLookup lookup, QWidget *parent = nullptr);
    // Looks for this platform's system-information program.
    explicit AboutBox(Shell &shell, QWidget *parent = nullptr);

    static QColor linkColour();
    static QColor linkHighlightColour();

    // Starts the first system-information program that is found and starts; otherwise says
    // that none is available. Returns whether one was started.
    bool startSystemInfo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void fillTexts();
    void setLinkColour(const QColor &colour);

    Shell &m_shell;
    SystemInfoLookup m_lookup;

    QLabel *m_icon = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_homePageLink = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QLabel *m_disclaimerLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_systemInfoButton = nullptr;
};
