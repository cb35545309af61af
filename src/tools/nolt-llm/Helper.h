// The program around the engine: it writes the ready event, reads requests line by line from
// its input, answers "health" at once on the reading thread, raises the cancel flag for
// "cancel", and runs load, generate, unload and shutdown one at a time, in arrival order, on
// the serial work queue "nolt-llm.work". It ends at a shutdown request (exit status 0 right
// after "unloaded") or when its input ends: then the running generation stops, whatever is
// still queued is skipped without an answer, the model is unloaded and main returns 0.
//
// Threads: main() is the reading thread; run() is called on it for "health" and on the work
// queue for everything else. Not copyable.
#pragma once

#include "llmprotocol/LLMRequest.h"
#include "tools/nolt-llm/Engine.h"
#include "tools/nolt-llm/Output.h"
#include "core/base/SerialQueue.h"

namespace nolt {

class Helper {
public:
    Helper(int inputDescriptor, Output& output, Engine& engine);
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Serves the input until it ends and returns the exit status (0); a shutdown request
    // ends the process from the work queue instead.
    int main();
    void run(const LLMRequest& request);

private:
    void runChecked(const LLMRequest& request);
    void handleLine(const std::string& line);
    void endOfInput();

    int input_;
    Output& output_;
    Engine& engine_;
    SerialQueue work_;
};

// Installs llama.cpp's log callback: the library's error lines always reach standard error,
// its other lines only when `verbose` is set. Then makes sure the CPU back end is registered.
void installModelLibraryLog(bool verbose);

}  // namespace nolt
