#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Shell;

// The offer of a newer version. It only reports the user's choice; whoever asked starts the
// updater, so that a failed start can leave the program running.
class UpdatePrompt final : public QDialog
{
    Q_OBJECT

public:
    enum class Choice
    {
        UpdateLater,
        UpdateNow,
    };

    // How this installation gets a new version.
    enum class Route
    {
        AutoUpdate,     // the updater can replace the program's files
        PackageManager, // the program folder is not ours to write (a packaged install)
    };

    explicit UpdatePrompt(Shell &shell, Route route = Route::AutoUpdate, QWidget *parent = nullptr);

    // Shows the dialog modally and returns what the user chose.
    static Choice ask(Shell &shell, Route route, QWidget *parent);

    Choice choice() const { return m_choice; }

private:
    void buildControls(Route route);
    void onUpdate();
    void onMoreDetails();
    void onDoNotUpgrade();

    Shell &m_shell;
    Choice m_choice = Choice::UpdateLater;

    QLabel *m_icon = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_moreDetailsButton = nullptr;
    QPushButton *m_doNotUpgradeButton = nullptr;
};
