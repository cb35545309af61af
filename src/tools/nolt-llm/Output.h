// nolt-llm's writer of events and log lines. Every event is encoded into one line and written
// whole under one lock, so lines from the reading thread and the work queue never interleave.
// Log lines go to standard error without a lock. A failed write (the app has gone) is ignored:
// the program ends when its input ends.
// Thread-safe. Not copyable.
#pragma once

#include "core/base/Mutex.h"
#include "llmprotocol/LLMEvent.h"

#include <string_view>

namespace nolt {

class Output {
public:
    explicit Output(int eventDescriptor, int logDescriptor);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Writes the event's line; an event that cannot be encoded is dropped without notice.
    void send(const LLMEvent& event);
    // Writes "nolt-llm: " + text + a line feed to the log.
    void log(std::string_view text);

private:
    Mutex lock_;
    int eventDescriptor_;
    int logDescriptor_;
};

// Writes all the bytes, going on after short writes and interruptions; false when the
// descriptor refuses them.
bool writeAll(int descriptor, std::string_view bytes);

}  // namespace nolt
