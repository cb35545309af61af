// Note writing through Ollama (OllamaClient::enhance): one request when the meeting text fits
// one, else the text condensed section by section first.
#include "app/writers/OllamaClient.h"
#include "app/writers/OnDeviceWriter.h"
#include "app/writers/SectionCondensing.h"
#include "core/async/Awaitables.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

// Returned when a condensing pass does not make the text shorter; kExceedsBudget covers text still
// above kLargestText once the loop has ended.
constexpr const char* kOllamaCouldNotCondense =
    "The local model could not condense this long meeting. Try a larger model or process a shorter recording.";
constexpr const char* kExceedsBudget =
    "This meeting exceeds the local model's context budget. Try a larger model or process a shorter recording.";
// Passes are counted from 0, so 3 allows four rounds of condensing.
constexpr int kLastOllamaPass = 3;

}  // namespace

Task<OllamaClient::Result<AIResult>> OllamaClient::enhance(std::string instructions, std::string source,
                                                           std::string model) {
    auto allowed = co_await requireLocalModel(model);
    if (!allowed) co_return std::unexpected(std::move(allowed.error()));

    std::string text = std::move(source);
    bool condensed = false;
    for (int pass = 0;; ++pass) {
        // chunks() gives one piece even for empty text, so short and empty sources leave the loop
        // here with their text unchanged.
        const std::vector<std::string> sections = OnDeviceWriter::chunks(text, kLargestText);
        if (sections.size() == 1) break;
        std::string joined;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // Checked before each section, so a stopped run sends no request for the sections that
            // remain.
            const bool stopped = co_await cancelled();
            if (stopped) co_return std::unexpected(AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)));
            std::string user = SectionCondensing::sectionText(i + 1, sections.size(), sections[i]);
            auto summary = co_await chat(model, std::string(SectionCondensing::kInstructions), std::move(user));
            if (!summary) co_return std::unexpected(std::move(summary.error()));
            SectionCondensing::appendSummary(joined, i + 1, summary->text);
        }
        std::string shorter = std::string(SectionCondensing::kHeader) + joined;
        // Every pass has to shrink the text, header included, or the next would face as much work
        // again. From 9,000 characters, a result of 9,000 ends here and one of 8,999 goes on.
        if (Graphemes::count(shorter) >= Graphemes::count(text)) {
            co_return std::unexpected(AIError::providerMessage(kOllamaCouldNotCondense));
        }
        text = std::move(shorter);
        condensed = true;
        // Leaves only after `text` was replaced, so the fourth result is not split again; the
        // length check below decides whether it can be sent.
        if (pass == kLastOllamaPass) break;
    }
    if (static_cast<std::int64_t>(Graphemes::count(text)) > kLargestText) {
        co_return std::unexpected(AIError::providerMessage(kExceedsBudget));
    }
    auto notes = co_await chat(std::move(model), std::move(instructions), std::move(text));
    // Only notes made from condensed text get the closing line; an error is returned as it came.
    if (notes && condensed) notes->text += SectionCondensing::kClosingLine;
    co_return notes;
}

}  // namespace nolt
