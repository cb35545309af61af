/*
 * Encodes events into lines and pushes them, like the log text, through one write loop that works
 * on bare descriptors.
 */
#include "tools/nolt-llm/Output.h"

#include "core/base/MutexLock.h"
#include "llmprotocol/LLMLineCodec.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace nolt {

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // After a short write only the unsent tail stays: 10 bytes with 4 accepted leave 6 for the
        // next round.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

Output::Output(int eventDescriptor, int logDescriptor)
    : eventDescriptor_(eventDescriptor), logDescriptor_(logDescriptor) {}

void Output::send(const LLMEvent& event) {
    const auto line = LLMLineCodec::encode(event);
    if (!line) {
        return;
    }
    // Held across the whole writeAll, since one line may take several write() calls.
    MutexLock guard(lock_);
    writeAll(eventDescriptor_, *line);
}

void Output::log(std::string_view text) {
    std::string line = "nolt-llm: ";
    line.append(text);
    line.push_back('\n');
    writeAll(logDescriptor_, line);
}

}  // namespace nolt
