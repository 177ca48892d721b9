#pragma once

#include "HttpRequest.h"

#include <QFile>
#include <QJsonObject>

namespace sandbox {

// One JSON object per line, flushed at once so tests can read the file while we run:
// {"seq","method","url","headers":{name:value},"body","bodyEncoding"?,"status"}.
// Passwords of the contact form and Authorization headers are replaced by "REDACTED"
// unless they are the sandbox's own test password or logPasswords is set.
class RequestLog final
{
public:
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_file.isOpen(); }
    void write(const HttpRequest &request, int status, const QString &testPassword,
               bool logPasswords);

    static QJsonObject entry(const HttpRequest &request, int status, const QString &testPassword,
                             bool logPasswords);

private:
    QFile m_file;
    qint64 m_sequence = 0;
};

} // namespace sandbox
