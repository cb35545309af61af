// The part of nolt-llm that talks to llama.cpp. It holds at most one loaded GGUF model with
// its context, admits a load only when the memory guard allows it, picks the chat formatting
// of the model's family, and generates for one request at a time: it formats and tokenizes
// the prompt, reads it in batches, samples, streams the text that has become final as "token"
// events through Output, and ends on the end of text, a stop string, the token limit, a full
// context or a cancel.
//
// Threads: load, unload and generate run on nolt-llm's serial work queue only. Any thread may
// call requestCancel, close and health: the cancel and closing flags are atomic, and health
// reads the loaded path and the generating flag under the state lock. Not copyable.
#pragma once

#include "core/base/Mutex.h"
#include "llmprotocol/LLMGenerateRequest.h"
#include "llmprotocol/LLMGenerationStats.h"
#include "llmprotocol/LLMHealth.h"
#include "llmprotocol/LLMLoadRequest.h"
#include "llmprotocol/LLMLoadedInfo.h"
#include "llmprotocol/ChatFormatting.h"
#include "llmprotocol/SystemMemory.h"
#include "tools/nolt-llm/HelperFailure.h"
#include "tools/nolt-llm/Output.h"
#include "tools/nolt-llm/PromptLayout.h"

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct llama_model;
struct llama_context;

namespace nolt {

class Engine {
public:
    // Where the memory figures come from: the system, or fixed figures in tests.
    struct MemoryReadings {
        std::function<int64_t()> availableBytes;
        std::function<int64_t()> physicalBytes;
        std::function<SystemMemory::Footprint()> footprint;
        std::function<int64_t()> peakResidentBytes;

        static MemoryReadings system();
    };

    struct Generation {
        std::string text;  // the cleaned answer
        LLMGenerationStats stats;
    };

    Engine(Output& output, MemoryReadings memory);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Replaces whatever is loaded with the model at the request's path.
    [[nodiscard]] std::expected<LLMLoadedInfo, HelperFailure> load(const LLMLoadRequest& request);
    void unload();
    // Writes a "token" event with `id` for every piece of text that becomes final.
    [[nodiscard]] std::expected<Generation, HelperFailure> generate(const LLMGenerateRequest& request,
                                                                    const std::string& id);

    // Stops the running generation at its next check. A generation clears the flag when it
    // starts, so a cancel while none runs has no effect.
    void requestCancel() { cancelRequested_.store(true); }
    // The input has ended: the running generation stops, and it stays stopped (no later
    // generation clears this).
    void close() { closing_.store(true); }
    bool closing() const { return closing_.load(); }

    LLMHealth health();

private:
    bool stopRequested() const { return cancelRequested_.load() || closing_.load(); }
    std::optional<std::string> applyTemplate(const std::string& system, const std::string& user) const;
    // The prompt in the model's template, or in the family's layout when the template does
    // not apply, cut into the template's markup and the two texts.
    std::vector<PromptPiece> promptPieces(const std::string& system, const std::string& user) const;
    void freeLocked() REQUIRES(stateLock_);

    Output& output_;
    MemoryReadings memory_;
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> closing_{false};

    // The model and context change under the lock but are read on the work queue, which alone
    // changes them, without it; health reads only what is guarded.
    Mutex stateLock_;
    llama_model* model_ = nullptr;
    llama_context* context_ = nullptr;
    std::optional<std::string> loadedPath_ GUARDED_BY(stateLock_);
    bool generating_ GUARDED_BY(stateLock_) = false;
    std::string template_;
    ChatFormatting::Family family_ = ChatFormatting::Family::generic;
    size_t longestToken_ = 1;
};

}  // namespace nolt
