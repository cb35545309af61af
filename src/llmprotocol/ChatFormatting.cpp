/*
 * Picks a model's chat family and supplies the text conventions that go with it. family() comes
 * first; its result selects the system text, the fallback prompt, the assistant prefix and the
 * stop strings, which must agree on the same markers. cleanOutput() takes no family: it looks for
 * the markers of all the layouts in the generated text, and its steps depend on their order.
 * Nothing is kept between calls.
 */
#include "llmprotocol/ChatFormatting.h"

#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"
#include "llmprotocol/NameTable.h"

namespace nolt::ChatFormatting {

namespace {

// The table serves both directions, rawValue() and familyNamed(), so a new family needs an entry
// here and a larger count.
constexpr NameTable<Family, 7> kNames{{{
    {Family::gemma4, "gemma4"},
    {Family::gemma, "gemma"},
    {Family::qwen, "qwen"},
    {Family::gptOSS, "gptOSS"},
    {Family::chatML, "chatML"},
    {Family::llama3, "llama3"},
    {Family::generic, "generic"},
}}};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Removes every block from `open` to the next `close` after it, or to the end of the text
// when none follows.
void removeBlocks(std::string& text, std::string_view open, std::string_view close) {
    // Each pass erases at least the opening marker, so the loop ends. In "a<think>x</think>b" the
    // block starts at 1 and its close at 9, so 9 + 8 - 1 = 16 bytes go and "ab" remains. Blocks do
    // not nest: the first close ends the block.
    for (size_t start = text.find(open); start != std::string::npos; start = text.find(open)) {
        const size_t end = text.find(close, start + open.size());
        text.erase(start, end == std::string::npos ? std::string::npos : end + close.size() - start);
    }
}

}  // namespace

std::string_view rawValue(Family family) { return kNames.name(family); }

std::optional<Family> familyNamed(std::string_view rawValue) { return kNames.named(rawValue); }

// The first match wins, so the order matters. "gemma4" also starts with "gemma" and must be tested
// earlier. Qwen is tested before the "<|im_start|>" marker: architecture "qwen2" with that marker
// is qwen, while "llama" with it is chatML.
Family family(std::string_view architecture, std::string_view chatTemplate) {
    const std::string arch = CaseMapping::lowercased(architecture);
    if (contains(arch, "gpt-oss") || contains(arch, "gptoss") || contains(chatTemplate, "<|channel|>")) {
        return Family::gptOSS;
    }
    if (contains(chatTemplate, "<|turn>") || arch.starts_with("gemma4")) {
        return Family::gemma4;
    }
    if (arch.starts_with("gemma") || contains(chatTemplate, "<start_of_turn>")) {
        return Family::gemma;
    }
    if (arch.starts_with("qwen")) {
        return Family::qwen;
    }
    if (contains(chatTemplate, "<|im_start|>")) {
        return Family::chatML;
    }
    if (contains(chatTemplate, "<|start_header_id|>")) {
        return Family::llama3;
    }
    return Family::generic;
}

std::string system(std::string_view systemText, Family family) {
    if (family == Family::gptOSS) {
        return "Reasoning: low\n\n" + std::string(systemText);
    }
    return std::string(systemText);
}

std::string fallbackPrompt(std::string_view systemText, std::string_view userText, Family family) {
    const std::string s(systemText);
    const std::string u(userText);
    switch (family) {
        case Family::gemma4: return "<|turn>system\n" + s + "<turn|>\n<|turn>user\n" + u + "<turn|>\n<|turn>model\n";
        // This layout has no system turn, so the system text opens the user's turn, separated by a
        // blank line.
        case Family::gemma: return "<start_of_turn>user\n" + s + "\n\n" + u + "<end_of_turn>\n<start_of_turn>model\n";
        case Family::qwen:
        case Family::chatML:
            return "<|im_start|>system\n" + s + "<|im_end|>\n<|im_start|>user\n" + u +
                   "<|im_end|>\n<|im_start|>assistant\n";
        // The prompt stops right after "assistant", leaving the model to name its own channel;
        // cleanOutput() relies on those channel markers.
        case Family::gptOSS:
            return "<|start|>system<|message|>" + s + "<|end|><|start|>user<|message|>" + u +
                   "<|end|><|start|>assistant";
        case Family::llama3:
            return "<|start_header_id|>system<|end_header_id|>\n\n" + s +
                   "<|eot_id|><|start_header_id|>user<|end_header_id|>\n\n" + u +
                   "<|eot_id|><|start_header_id|>assistant<|end_header_id|>\n\n";
        case Family::generic: break;
    }
    return s + "\n\n" + u + "\n\n";
}

// The thinking block is already closed, so the model continues with the answer instead of
// reasoning first. Both conditions are needed: a Qwen template without "<think>" gets nothing.
std::string assistantPrefix(Family family, std::string_view chatTemplate) {
    if (family == Family::qwen && contains(chatTemplate, "<think>")) {
        return "<think>\n\n</think>\n\n";
    }
    return {};
}

std::vector<std::string> extraStops(Family family) {
    switch (family) {
        case Family::gemma4: return {"<turn|>"};
        case Family::gemma: return {"<end_of_turn>"};
        case Family::qwen:
        case Family::chatML: return {"<|im_end|>"};
        // "<|end|>" is not a stop here because it also closes the analysis message; stopping there
        // would lose the final channel that follows.
        case Family::gptOSS: return {"<|return|>"};
        case Family::llama3: return {"<|eot_id|>"};
        case Family::generic: break;
    }
    return {};
}

std::string cleanOutput(std::string_view generated) {
    std::string text(generated);

    constexpr std::string_view finalChannel = "<|channel|>final<|message|>";
    // The last final channel is taken, and before the end markers are cut: in
    // "<|channel|>analysis<|message|>x<|end|><|start|>assistant<|channel|>final<|message|>Hi<|return|>",
    // the earlier "<|end|>" would otherwise cut off "Hi".
    if (const size_t last = text.rfind(finalChannel); last != std::string::npos) {
        text.erase(0, last + finalChannel.size());
    } else if (contains(text, "<|channel|>analysis")) {
        // Analysis without a final channel means generation ended before an answer, so the result
        // is empty rather than the reasoning.
        text.clear();
    }

    removeBlocks(text, "<|channel>", "<channel|>");

    // Each marker cuts everything from its first occurrence, so the text ends before the earliest
    // of them, whatever their order in this list.
    for (std::string_view marker : {"<|end|>", "<|return|>", "<|im_end|>", "<end_of_turn>", "<turn|>", "<|eot_id|>"}) {
        if (const size_t at = text.find(marker); at != std::string::npos) {
            text.erase(at);
        }
    }

    removeBlocks(text, "<think>", "</think>");

    // A close without an opening occurs when the block was opened in the prompt: "plan</think>Yes"
    // becomes "Yes". Complete blocks must be gone by now, or "A<think>b</think>C" would lose its
    // "A".
    constexpr std::string_view strayClose = "</think>";
    if (const size_t at = text.find(strayClose); at != std::string::npos) {
        text.erase(0, at + strayClose.size());
    }

    return std::string(Whitespace::trimmed(text));
}

}  // namespace nolt::ChatFormatting
