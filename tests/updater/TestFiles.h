#pragma once

#include <QByteArray>
#include <QString>

// Files the updater's tests work with.
namespace TestFiles {

// Deterministic bytes that differ at every position of a transfer.
QByteArray pattern(int size, int seed = 0);
bool write(const QString &path, const QByteArray &data);
QByteArray Read(const QString &path);

// The staged download animation, from the build's program folder.
QString Animation();

// Key files kept for the tests: "test" or "other", ".pub" or ".key".
QString KeyFile(const QString &name);
QString PublicKeyText(const QString &name);

// Signs file with the real minisign tool and the named test key; error tells why not.
bool Sign(const QString &file, const QString &keyName, bool legacy, QString *error,
          const QString &trustedComment = {});

} // namespace TestFiles
