// What the automatic processing of imported meetings asks of the app: whether it is otherwise
// idle, and to process one meeting on this computer. The import center asks it; the app model
// answers it. Until it is set nothing imported is processed.
//
// Threads: main thread.
#pragma once

#include "core/async/Task.h"
#include "core/base/UUID.h"

namespace nolt {

class ImportProcessor {
public:
    virtual ~ImportProcessor() = default;

    // No recording, processing, question, speaker analysis or audio check runs.
    virtual bool idleForImports() const = 0;
    // Transcribes and writes notes for the meeting, staying on this computer.
    virtual Task<void> processImported(UUID meetingID) = 0;

    // What the import center holds until the app model answers: never idle, so nothing starts.
    static ImportProcessor& standIn() {
        struct None final : ImportProcessor {
            bool idleForImports() const override { return false; }
            Task<void> processImported(UUID) override { co_return; }
        };
        static None none;
        return none;
    }
};

}  // namespace nolt
