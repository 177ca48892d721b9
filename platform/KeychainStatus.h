#pragma once

#include "SecretStore.h"

#include <QString>
#include <qt6keychain/keychain.h>

namespace KeychainStatus {

// What a finished keychain job means for the program. A prompt the user dismissed comes as a
// generic error whose text tells the cancel; it is told as a cancel, not as a missing service.
SecretStore::Status of(QKeychain::Error error, const QString &errorText, bool deleting);

} // namespace KeychainStatus
