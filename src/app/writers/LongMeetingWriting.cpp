// The long-meeting writing of the built-in writer (EmbeddedLlamaRuntime::write): one pass when
// the meeting fits, else condensed section by section.
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/EmbeddedWriterPlan.h"
#include "app/writers/OnDeviceWriter.h"
#include "app/writers/SectionCondensing.h"
#include "core/async/Awaitables.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

constexpr const char* kCouldNotCondense =
    "The private note writer could not condense this long meeting. Try a larger model or process a shorter recording.";
constexpr const char* kExceedsContext =
    "This meeting exceeds the private note writer's context. Try a larger model or process a shorter recording.";
constexpr int64_t kSectionOutputTokens = 400;
constexpr int64_t kNotesOutputTokens = 2048;
// Passes count from 0, so the loop runs at most five times, whether a pass condensed the text or
// overflowed.
constexpr int kLastPass = 4;
constexpr uint32_t kSeed = 42;

// Picks out the one failure that shorter input can cure; write() ends on the others.
bool isContextOverflow(const EmbeddedWriterError& error) {
    return error.kind == EmbeddedWriterError::Kind::helper && error.code == LLMErrorCode::contextOverflow;
}

int64_t characters(std::string_view text) { return static_cast<int64_t>(Graphemes::count(text)); }

LLMGenerateRequest request(std::string system, std::string user, int64_t maxTokens, double temperature) {
    return {.system = std::move(system),
            .user = std::move(user),
            .maxTokens = maxTokens,
            .stop = {},
            .temperature = temperature,
            .seed = kSeed};
}

}  // namespace

// Tries the whole source in one request if the estimate allows it. Otherwise, or when the helper
// reports an overflow, it replaces the text by section summaries until they fit, then writes the
// notes from them.
Task<EmbeddedLlamaRuntime::Writing> EmbeddedLlamaRuntime::write(std::string instructions, std::string source,
                                                                int64_t contextTokens, double temperature,
                                                                Generate generate, TokenCallback onToken) {
    // A quarter of the context stays free for the output: 8,192 tokens give a budget of 6,144 and
    // leave 2,048, which is kNotesOutputTokens.
    const auto budget = static_cast<int64_t>(static_cast<double>(contextTokens) * 0.75);
    const int64_t instructionTokens = EmbeddedWriterPlan::estimatedTokens(instructions);
    auto fits = [&](std::string_view text) {
        return instructionTokens + EmbeddedWriterPlan::estimatedTokens(text) <= budget;
    };
    const AIError stopped = toAIError(EmbeddedWriterError::of(EmbeddedWriterError::Kind::cancelled));
    // Measured with the condensing instructions, not the caller's, because the sections are sent
    // with those.
    int64_t section = EmbeddedWriterPlan::chunkCharacters(
        contextTokens, EmbeddedWriterPlan::estimatedTokens(SectionCondensing::kInstructions));

    if (fits(source)) {
        const bool cancelledBefore = co_await cancelled();
        if (cancelledBefore) co_return std::unexpected(stopped);
        // Requests are named first: g++ 12 destroys some temporaries of a co_await twice.
        LLMGenerateRequest whole = request(instructions, source, kNotesOutputTokens, temperature);
        // Instructions, source and callback are copied into this try, since an overflow goes on to
        // the condensing below, which needs them again.
        auto one = co_await generate(std::move(whole), onToken);
        if (one) {
            if (one->text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
            co_return AIResult{std::move(one->text), one->stats.promptTokens, one->stats.generatedTokens};
        }
        if (!isContextOverflow(one.error())) co_return std::unexpected(toAIError(one.error()));
        const int64_t length = characters(source);
        // The whole text has just proved too long, so a section is at most half of it: 10,000
        // characters give 5,000. Below 4,000 characters the limit is 2,000.
        section = std::min(section, length < 4000 ? int64_t{2000} : length / 2);
    }

    std::string text = std::move(source);
    bool condensed = false;
    int64_t promptTotal = 0;
    int64_t generatedTotal = 0;
    for (int pass = 0;;) {
        // A source that fits by the estimate reaches this loop only after an overflow, so the
        // estimate is not believed until one condensing has succeeded.
        if (condensed && fits(text)) break;
        const std::vector<std::string> sections = OnDeviceWriter::chunks(text, section);
        std::string joined;
        bool overflowed = false;
        for (size_t i = 0; i < sections.size(); ++i) {
            // Asked before each section, so a stop keeps the next generation from starting.
            const bool cancelledNow = co_await cancelled();
            if (cancelledNow) co_return std::unexpected(stopped);
            LLMGenerateRequest condense = request(std::string(SectionCondensing::kInstructions),
                                                  SectionCondensing::sectionText(i + 1, sections.size(), sections[i]),
                                                  kSectionOutputTokens, temperature);
            // The empty callback keeps section summaries out of the token stream; the caller hears
            // the tokens of the notes alone.
            auto summary = co_await generate(std::move(condense), TokenCallback{});
            if (!summary) {
                if (!isContextOverflow(summary.error())) co_return std::unexpected(toAIError(summary.error()));
                overflowed = true;
                break;
            }
            // Tokens of a pass that overflows later stay in the totals, although its summaries are
            // thrown away.
            promptTotal += summary->stats.promptTokens;
            generatedTotal += summary->stats.generatedTokens;
            SectionCondensing::appendSummary(joined, i + 1, summary->text);
        }
        if (overflowed) {
            if (pass == kLastPass) break;
            // The unchanged text is cut again into smaller sections: 5,000 becomes 2,500, then
            // 1,250, then 1,000, where it stays.
            section = section >= 2000 ? section / 2 : 1000;
            ++pass;
            continue;
        }
        std::string condensedText = std::string(SectionCondensing::kHeader) + joined;
        // Each pass must shorten the text, header included; otherwise further passes would bring
        // it no nearer to the budget.
        if (characters(condensedText) >= characters(text)) {
            co_return std::unexpected(AIError::providerMessage(kCouldNotCondense));
        }
        text = std::move(condensedText);
        condensed = true;
        if (pass == kLastPass) break;
        ++pass;
    }

    // The pass limit can end the loop with a text that is still too long, so the size is checked
    // once more.
    if (!fits(text)) co_return std::unexpected(AIError::providerMessage(kExceedsContext));
    const bool cancelledLast = co_await cancelled();
    if (cancelledLast) co_return std::unexpected(stopped);
    LLMGenerateRequest final = request(std::move(instructions), std::move(text), kNotesOutputTokens, temperature);
    auto notes = co_await generate(std::move(final), std::move(onToken));
    // An overflow is not retried here; it becomes an error like the others.
    if (!notes) co_return std::unexpected(toAIError(notes.error()));
    if (notes->text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    // The closing line is added to the result after the stream has ended, so onToken does not hear
    // it. The token totals cover the sections and the notes.
    co_return AIResult{notes->text + std::string(SectionCondensing::kClosingLine),
                       promptTotal + notes->stats.promptTokens, generatedTotal + notes->stats.generatedTokens};
}

}  // namespace nolt
