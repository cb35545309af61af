// nolt-llm: the helper program in which the app runs a local GGUF model. It is started with
// three pipes and speaks the line protocol on its standard input and output; "--version"
// prints its protocol line instead. NOLT_LLM_VERBOSE, set to any value, lets every log line of
// llama.cpp through to standard error; without it only the library's error lines pass.

#include "llmprotocol/LLMHelperProtocol.h"
#include "tools/nolt-llm/Engine.h"
#include "tools/nolt-llm/Helper.h"
#include "tools/nolt-llm/Output.h"
#include "tools/nolt-llm/RuntimeName.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            const std::string line =
                fmt::format("nolt-llm protocol {}, {}\n", nolt::LLMHelperProtocol::version, nolt::runtimeName);
            nolt::writeAll(STDOUT_FILENO, line);
            return 0;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    nolt::installModelLibraryLog(std::getenv("NOLT_LLM_VERBOSE") != nullptr);

    nolt::Output output(STDOUT_FILENO, STDERR_FILENO);
    nolt::Engine engine(output, nolt::Engine::MemoryReadings::system());
    nolt::Helper helper(STDIN_FILENO, output, engine);
    return helper.main();
}
