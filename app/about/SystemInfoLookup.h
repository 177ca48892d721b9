#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A system-information program that this platform may have, with the arguments that open
// its overview of the machine.
struct SystemInfoProgram
{
    QString name;
    QStringList arguments;
};

// Where to find this platform's system-information program: a small table of candidates,
// searched in given folders (by default the PATH), in order of preference.
class SystemInfoLookup final
{
public:
    // The value of a key that holds the full path of the program.
    static constexpr char pathValue[] = "PATH";

    SystemInfoLookup(QList<SystemInfoProgram> programs, QStringList searchFolders);

    // The candidates of this platform, searched on the PATH.
    static SystemInfoLookup forThisPlatform();

    const QList<SystemInfoProgram> &programs() const { return m_programs; }

    // Reads one value of the table: value "PATH" of a program's key is the full path of that
    // program when it is found. Any failure gives false and an empty text.
    bool readValue(const QString &keyName, const QString &valueName, QString &value) const;

private:
    QList<SystemInfoProgram> m_programs;
    QStringList m_searchFolders;
};
