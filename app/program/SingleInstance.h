#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Off unless asked for (QT_LOGGING_RULES="lookwell.instance.debug=true"): what the hand-over did.
Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)

// One running program per user and program folder. A later start asks the running one for a
// main window of its own and ends, so that two processes never keep two favorites lists.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Where later starts of the program in this folder find the running one: named after the
    // user and the folder, in a folder of the user's alone; empty when there is none.
    static QString serverName(const QString &programFolder);

    // Asks the program already running for a main window; true once it has opened one, as it
    // answers, and only when it runs as this user: every other outcome opens a window here.
    // Otherwise this process becomes the one that later starts ask, taking the name over from a
    // program that ended without giving it up or that does not answer.
    bool handOver();
    // Later starts no longer come here: the program is ending.
    void stop();

Q_SIGNALS:
    // A later start asks for a main window; it must be open when the connected slot returns.
    void newWindowRequested();

private:
    enum class Answer
    {
        Opened,
        NoServer,
        NoAnswer,
        OtherUser,
    };

    Answer askRunning() const;
    void listen();
    void onNewConnection();
    void onRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server;
};
