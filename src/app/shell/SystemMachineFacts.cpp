/*
 * Asks the sound server, the system or the key store at each call and keeps no answer of its own.
 */
#include "app/shell/SystemMachineFacts.h"

#include "core/text/Whitespace.h"
#include "platform/system/SystemVersion.h"

namespace nolt {

bool SystemMachineFacts::microphoneAuthorized() const { return !sound_.route().input.id.empty(); }

bool SystemMachineFacts::outputMonitorAllowed() const { return !sound_.route().output.id.empty(); }

std::string SystemMachineFacts::osVersion() const { return SystemVersion::current(); }

Task<bool> SystemMachineFacts::hasAPIKey(AIProvider provider) {
    auto key = co_await keys_.get(provider);
    // A stored key of nothing but whitespace counts as none.
    co_return key && !Whitespace::isBlank(*key);
}

}  // namespace nolt
