#include "tools/nolt-llm/Helper.h"

#include "llmprotocol/LLMHelperProtocol.h"
#include "llmprotocol/LLMLineCodec.h"
#include "llmprotocol/LineBuffer.h"
#include "tools/nolt-llm/RuntimeName.h"

#include <ggml-backend.h>
#include <ggml-cpu.h>
#include <llama.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace nolt {

namespace {

constexpr size_t kReadBytes = 1 << 16;

std::atomic<bool> verboseLog{false};

void modelLibraryLog(ggml_log_level level, const char* text, void*) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    if (level == GGML_LOG_LEVEL_ERROR || verboseLog.load(std::memory_order_relaxed)) {
        writeAll(STDERR_FILENO, text);
    }
}

LLMEvent errorEvent(const std::string& id, const HelperFailure& failure) {
    return LLMEvent{id, LLMEventBody{LLMEventBody::Error{failure.code, failure.message}}};
}

}  // namespace

void installModelLibraryLog(bool verbose) {
    verboseLog.store(verbose);
    llama_log_set(modelLibraryLog, nullptr);
    // A static build registers its CPU back end on first use of the registry; a build with
    // loadable back ends would find no device without this.
    if (ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU) == nullptr) {
        ggml_backend_register(ggml_backend_cpu_reg());
    }
}

Helper::Helper(int inputDescriptor, Output& output, Engine& engine)
    : input_(inputDescriptor), output_(output), engine_(engine), work_("nolt-llm.work") {}

int Helper::main() {
    output_.send(LLMEvent{"", LLMEventBody{LLMEventBody::Ready{LLMHelperProtocol::version, std::string(runtimeName)}}});
    LineBuffer lines(LLMHelperProtocol::kMaxLineBytes);
    std::vector<char> chunk(kReadBytes);
    for (;;) {
        const ssize_t count = ::read(input_, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        for (const std::string& line : lines.append(std::string_view(chunk.data(), static_cast<size_t>(count)))) {
            handleLine(line);
        }
    }
    endOfInput();
    return 0;
}

void Helper::handleLine(const std::string& line) {
    auto request = LLMLineCodec::decode<LLMRequest>(line);
    if (!request) {
        output_.send(errorEvent("", HelperFailure{LLMErrorCode::badRequest, "Unreadable request."}));
        return;
    }
    if (std::holds_alternative<LLMRequestBody::Health>(request->body.value)) {
        run(*request);
    } else if (std::holds_alternative<LLMRequestBody::Cancel>(request->body.value)) {
        engine_.requestCancel();
    } else {
        work_.async([this, request = std::move(*request)] { run(request); });
    }
}

void Helper::endOfInput() {
    // Stop what runs and skip what waits: the app that asked for it has gone.
    engine_.close();
    work_.sync([this] { engine_.unload(); });
}

void Helper::run(const LLMRequest& request) {
    // The engine reports its failures as values; anything it throws (memory running out, say)
    // is a failure without a code of its own.
    try {
        runChecked(request);
    } catch (const std::exception& error) {
        output_.send(errorEvent(request.id, HelperFailure{LLMErrorCode::generationFailed, error.what()}));
    }
}

void Helper::runChecked(const LLMRequest& request) {
    const std::string& id = request.id;
    const auto& body = request.body.value;
    if (const auto* load = std::get_if<LLMLoadRequest>(&body)) {
        if (engine_.closing()) {
            return;
        }
        auto loaded = engine_.load(*load);
        output_.send(loaded ? LLMEvent{id, LLMEventBody{*loaded}} : errorEvent(id, loaded.error()));
    } else if (const auto* generate = std::get_if<LLMGenerateRequest>(&body)) {
        if (engine_.closing()) {
            return;
        }
        auto done = engine_.generate(*generate, id);
        output_.send(done ? LLMEvent{id, LLMEventBody{LLMEventBody::Done{done->text, done->stats}}}
                          : errorEvent(id, done.error()));
    } else if (std::holds_alternative<LLMRequestBody::Health>(body)) {
        output_.send(LLMEvent{id, LLMEventBody{engine_.health()}});
    } else if (std::holds_alternative<LLMRequestBody::Unload>(body)) {
        engine_.unload();
        output_.send(LLMEvent{id, LLMEventBody{LLMEventBody::Unloaded{}}});
    } else if (std::holds_alternative<LLMRequestBody::Shutdown>(body)) {
        engine_.unload();
        output_.send(LLMEvent{id, LLMEventBody{LLMEventBody::Unloaded{}}});
        // Leave from the work queue without running static destructors under the reading
        // thread's feet; every line was written with write(), so nothing is left to flush.
        ::_exit(0);
    }
}

}  // namespace nolt
