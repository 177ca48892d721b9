// Runs the program in the given folder and changes its favorites the way a user does, one step
// after the other, announcing each step on standard output once the window shows it done. Then
// it stays up, with whatever window the last step left open, until it is killed.
//   favorites_driver FOLDER STEP...
// Steps: add:ID (the main window's Favorites > Add), compact-add:ID (the compact window's
// button), favorites-add:ID and favorites-delete:ID (in the favorites window, left open when
// it is the last step), new-window (File > New; later steps work in the new window).

#include "CompactWindow.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "Program.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
int fail(const QString &text)
{
    std::fprintf(stderr, "favorites_driver: %s\n", qPrintable(text));
    return 1;
}

class Driver final : public QObject
{
public:
    Driver(Program &program, const QStringList &steps)
        : m_program(program)
        , m_steps(steps)
    {
    }

    bool start()
    {
        if (!m_program.start())
            return false;
        m_window = mainWindows().value(0);
        QTimer::singleShot(0, this, [this] { next(); });
        return m_window != nullptr;
    }

private:
    static QList<MainWindow *> mainWindows()
    {
        QList<MainWindow *> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<MainWindow *>(widget))
                windows.append(window);
        }
        return windows;
    }

    void next()
    {
        if (m_done == m_steps.size())
            return;
        const QString step = m_steps.at(m_done);
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString userId = step.section(QLatin1Char(':'), 1);
        const bool last = m_done + 1 == m_steps.size();
        if (kind == QLatin1String("add"))
            add(userId);
        else if (kind == QLatin1String("compact-add"))
            compactAdd(userId);
        else if (kind == QLatin1String("favorites-add"))
            inFavoritesWindow(userId, true, last);
        else if (kind == QLatin1String("favorites-delete"))
            inFavoritesWindow(userId, false, last);
        else if (kind == QLatin1String("new-window"))
            newWindow();
        else
            std::exit(fail(QStringLiteral("unknown step %1").arg(step)));
    }

    void announce()
    {
        const QByteArray line = "done " + m_steps.at(m_done++).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, this, [this] { next(); });
    }

    void add(const QString &userId)
    {
        m_window->topBand().userIdBox->setEditText(userId);
        m_window->menus().favoritesAdd->trigger();
        // The confirmation shows, and stays while the user works on.
        announce();
    }

    void compactAdd(const QString &userId)
    {
        m_window->menus().toolsToolbar->trigger();
        CompactWindow *compact = findPart<CompactWindow>(*m_window);
        compact->userIdBox()->setEditText(userId);
        m_answerer = std::make_unique<ModalAnswerer>([this](QWidget *confirmation) {
            announce();
            ModalAnswerer::clickButton(confirmation, QStringLiteral("cmdOK"));
        });
        m_answerer->arm();
        compact->findChild<QAction *>(QStringLiteral("Favorite"))->trigger();
    }

    void inFavoritesWindow(const QString &userId, bool adding, bool leaveOpen)
    {
        m_answerer = std::make_unique<ModalAnswerer>([=](QWidget *favorites) {
            if (adding) {
                m_addAnswerer = std::make_unique<ModalAnswerer>([userId](QWidget *dialog) {
                    dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(userId);
                    ModalAnswerer::clickButton(dialog, QStringLiteral("cmdAdd"));
                });
                m_addAnswerer->arm();
                ModalAnswerer::clickButton(favorites, QStringLiteral("cmdAdd"));
            } else {
                auto *list = favorites->findChild<QListWidget *>(QStringLiteral("lstFavorites"));
                const QList<QListWidgetItem *> found = list->findItems(userId, Qt::MatchExactly);
                if (found.isEmpty())
                    std::exit(fail(QStringLiteral("%1 is not in the favorites").arg(userId)));
                list->setCurrentItem(found.constFirst());
                ModalAnswerer::clickButton(favorites, QStringLiteral("cmdDelete"));
            }
            // The list in the window shows the change; the window may stay open for the kill.
            if (leaveOpen) {
                announce();
                return;
            }
            ModalAnswerer::clickButton(favorites, QStringLiteral("cmdClose"));
        });
        m_answerer->arm();
        m_window->menus().favoritesOrganize->trigger();
        if (!leaveOpen)
            announce();
    }

    void newWindow()
    {
        const QList<MainWindow *> before = mainWindows();
        m_window->menus().fileNew->trigger();
        for (MainWindow *window : mainWindows()) {
            if (!before.contains(window)) {
                m_window = window;
                announce();
                return;
            }
        }
        std::exit(fail(QStringLiteral("File > New opened no window")));
    }

    Program &m_program;
    const QStringList m_steps;
    qsizetype m_done = 0;
    MainWindow *m_window = nullptr;
    std::unique_ptr<ModalAnswerer> m_answerer;
    std::unique_ptr<ModalAnswerer> m_addAnswerer;
};
} // namespace

int main(int argc, char *argv[])
{
    Program::prepareProcess();
    QApplication app(argc, argv);
    Program::nameApplication();
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() < 2)
        return fail(QStringLiteral("usage: favorites_driver FOLDER STEP..."));

    int result = 0;
    {
        Program program(arguments.constFirst());
        Driver driver(program, arguments.mid(1));
        if (!driver.start())
            return fail(QStringLiteral("the program did not start in its own folder"));
        result = QApplication::exec();
    }
    return result;
}
