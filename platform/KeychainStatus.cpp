#include "KeychainStatus.h"

namespace {
// GLib's "Operation was cancelled", the Secret Service's dismissed prompt, and their kin.
bool tellsCancel(const QString &errorText)
{
    return errorText.contains(QLatin1String("cancel"), Qt::CaseInsensitive) ||
           errorText.contains(QLatin1String("dismiss"), Qt::CaseInsensitive);
}
} // namespace

SecretStore::Status KeychainStatus::of(QKeychain::Error error, const QString &errorText,
                                       bool deleting)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return deleting ? SecretStore::Status::Ok : SecretStore::Status::NotFound;
    case QKeychain::AccessDeniedByUser:
        return SecretStore::Status::Cancelled;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        if (tellsCancel(errorText))
            return SecretStore::Status::Cancelled;
        // No session bus or no keyring daemon end here.
        return SecretStore::Status::Unavailable;
    case QKeychain::AccessDenied:
        if (tellsCancel(errorText))
            return SecretStore::Status::Cancelled;
        break;
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    return SecretStore::Status::Failed;
}
