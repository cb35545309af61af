/*
 * Pins how a chat family is picked from a model's architecture and template, and what that choice
 * then decides: the fallback prompt, the system text, the start of the answer and the extra stop
 * strings. The last test covers the other end, where raw generated text is reduced to the visible
 * answer without being told the family. Most tests are tables whose rows print their input on
 * failure, so a new marker or family usually means a new row.
 */
#include "llmprotocol/ChatFormatting.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

using ChatFormatting::Family;

struct FamilyCase {
    const char* architecture;
    const char* chatTemplate;
    Family family;
};

TEST(ChatFormatting, FamilyFromArchitectureAndTemplate) {
    // Rows pin precedence as well as matching. The same <|im_start|> template gives qwen for
    // architecture qwen3 but chatML for phi3, and a template marker can override the architecture,
    // as <|turn> does for llama. Architecture names match in either case and with suffixes, as
    // GPT-OSS-20B shows.
    const FamilyCase cases[] = {
        {"gpt-oss", "", Family::gptOSS},
        {"GPT-OSS-20B", "", Family::gptOSS},
        {"gptoss", "", Family::gptOSS},
        {"llama", "x <|channel|> y", Family::gptOSS},
        {"gemma3", "", Family::gemma},
        {"gemma4", "", Family::gemma4},
        {"llama", "<|turn>", Family::gemma4},
        {"llama", "<start_of_turn>", Family::gemma},
        {"qwen3", "<|im_start|>", Family::qwen},
        {"Qwen2", "", Family::qwen},
        {"phi3", "<|im_start|>", Family::chatML},
        {"llama", "<|start_header_id|>", Family::llama3},
        {"", "", Family::generic},
        // The template test is case-sensitive.
        {"llama", "<|IM_START|>", Family::generic},
        // A gpt-oss marker in the template wins over a gemma architecture.
        {"gemma3", "<|channel|>", Family::gptOSS},
    };
    for (const FamilyCase& c : cases) {
        EXPECT_EQ(ChatFormatting::family(c.architecture, c.chatTemplate), c.family)
            << c.architecture << " / " << c.chatTemplate;
    }
}

TEST(ChatFormatting, FamilyNamesRoundTrip) {
    for (Family family : {Family::gemma4, Family::gemma, Family::qwen, Family::gptOSS, Family::chatML, Family::llama3,
                          Family::generic}) {
        EXPECT_EQ(ChatFormatting::familyNamed(ChatFormatting::rawValue(family)), family);
    }
    // The raw name is matched exactly, case included; an unknown name gives nullopt, not generic.
    EXPECT_EQ(ChatFormatting::rawValue(Family::gptOSS), "gptOSS");
    EXPECT_EQ(ChatFormatting::familyNamed("GPTOSS"), std::nullopt);
}

TEST(ChatFormatting, FallbackPromptPerFamily) {
    struct Case {
        Family family;
        const char* prompt;
    };
    // Except for generic, prompts end inside an opened model turn, so generation continues as the
    // answer. The gemma row has no system turn: S is placed in the user turn, a blank line before
    // U.
    const Case cases[] = {
        {Family::gemma4, "<|turn>system\nS<turn|>\n<|turn>user\nU<turn|>\n<|turn>model\n"},
        {Family::gemma, "<start_of_turn>user\nS\n\nU<end_of_turn>\n<start_of_turn>model\n"},
        {Family::qwen, "<|im_start|>system\nS<|im_end|>\n<|im_start|>user\nU<|im_end|>\n<|im_start|>assistant\n"},
        {Family::chatML, "<|im_start|>system\nS<|im_end|>\n<|im_start|>user\nU<|im_end|>\n<|im_start|>assistant\n"},
        {Family::gptOSS, "<|start|>system<|message|>S<|end|><|start|>user<|message|>U<|end|><|start|>assistant"},
        {Family::llama3,
         "<|start_header_id|>system<|end_header_id|>\n\nS<|eot_id|><|start_header_id|>user<|end_header_id|>\n\nU"
         "<|eot_id|><|start_header_id|>assistant<|end_header_id|>\n\n"},
        {Family::generic, "S\n\nU\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatFormatting::fallbackPrompt("S", "U", c.family), c.prompt) << ChatFormatting::rawValue(c.family);
    }
}

TEST(ChatFormatting, SystemTextPrefixAndStops) {
    // Of these two families only gptOSS gets the reasoning line put before the system text.
    EXPECT_EQ(ChatFormatting::system("Be brief.", Family::gptOSS), "Reasoning: low\n\nBe brief.");
    EXPECT_EQ(ChatFormatting::system("Be brief.", Family::qwen), "Be brief.");

    // The prefix is an already closed, empty think block, so the answer starts after it. It needs
    // both the qwen family and <think> in the template; either one alone gives an empty prefix.
    EXPECT_EQ(ChatFormatting::assistantPrefix(Family::qwen, "{% if <think> %}"), "<think>\n\n</think>\n\n");
    EXPECT_EQ(ChatFormatting::assistantPrefix(Family::chatML, "{% if <think> %}"), "");
    EXPECT_EQ(ChatFormatting::assistantPrefix(Family::qwen, "no thinking"), "");

    using Stops = std::vector<std::string>;
    // These are the markers that close a turn in the fallback prompts, except for gptOSS, which
    // stops on <|return|> while its prompt turns close with <|end|>.
    EXPECT_EQ(ChatFormatting::extraStops(Family::gemma4), Stops{"<turn|>"});
    EXPECT_EQ(ChatFormatting::extraStops(Family::gemma), Stops{"<end_of_turn>"});
    EXPECT_EQ(ChatFormatting::extraStops(Family::qwen), Stops{"<|im_end|>"});
    EXPECT_EQ(ChatFormatting::extraStops(Family::chatML), Stops{"<|im_end|>"});
    EXPECT_EQ(ChatFormatting::extraStops(Family::gptOSS), Stops{"<|return|>"});
    EXPECT_EQ(ChatFormatting::extraStops(Family::llama3), Stops{"<|eot_id|>"});
    EXPECT_TRUE(ChatFormatting::extraStops(Family::generic).empty());
}

TEST(ChatFormatting, CleanOutput) {
    struct Case {
        const char* generated;
        const char* answer;
    };
    // With several final channels the last one wins, so "first" is dropped and " second " is
    // trimmed. Analysis without a final channel gives an empty answer, not the reasoning. An
    // unclosed thought block is cut to the end, while a lone </think> drops what comes before it.
    // Otherwise the earliest end marker cuts the text: A<end_of_turn>B<|eot_id|>C leaves A.
    // Trimming also covers the no-break space and U+2029.
    const Case cases[] = {
        {"<|channel|>analysis<|message|>thinking it over<|end|><|start|>assistant<|channel|>final<|message|>Answer"
         "<|return|>",
         "Answer"},
        {"<|channel|>final<|message|>first<|channel|>final<|message|> second ", "second"},
        {"<|channel|>analysis<|message|>no final channel yet", ""},
        {"<|channel>thought<channel|>Visible", "Visible"},
        {"Before<|channel>never closed", "Before"},
        {"<think>a plan</think>\n\nNotes", "Notes"},
        {"a plan</think>Notes", "Notes"},
        {"<think>never closed", ""},
        {"Notes<|im_end|>more text", "Notes"},
        {"A<end_of_turn>B<|eot_id|>C", "A"},
        {"\u00A0\n Notes \t\u2029", "Notes"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatFormatting::cleanOutput(c.generated), c.answer) << c.generated;
    }
}

}  // namespace
}  // namespace nolt
