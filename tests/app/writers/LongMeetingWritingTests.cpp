// The long-meeting writing against a scripted generator: when it writes in one pass, how it
// sections and condenses, how it answers context overflows, the limits of its passes, and the
// token counts it reports.
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/FinishTask.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt::test {
namespace {

using Result = LLMHelperClient::Result<LLMHelperClient::Generated>;

// Stands in for the helper process. It keeps each request and whether a token callback came with
// it, and leaves the reply to `answer`, which a test must set before writing.
class ScriptedGenerator {
public:
    std::function<Result(const LLMGenerateRequest&)> answer;
    std::vector<LLMGenerateRequest> requests;
    std::vector<bool> withCallback;

    Task<Result> generate(LLMGenerateRequest request, LLMHelperClient::TokenCallback onToken) {
        // Recorded before `answer` runs, so a script that reads `requests.size()` already counts
        // the request it is answering: the first call sees 1.
        requests.push_back(request);
        withCallback.push_back(static_cast<bool>(onToken));
        co_return answer(requests.back());
    }

    // The returned function holds a plain pointer to this generator, so the generator must outlive
    // any writing that uses it.
    EmbeddedLlamaRuntime::Generate function() {
        return [this](LLMGenerateRequest request, LLMHelperClient::TokenCallback onToken) {
            return generate(std::move(request), std::move(onToken));
        };
    }
};

Result answered(std::string text, int64_t prompt = 10, int64_t generated = 5) {
    LLMGenerationStats stats;
    stats.promptTokens = prompt;
    stats.generatedTokens = generated;
    return LLMHelperClient::Generated{std::move(text), stats};
}

Result overflow() {
    return std::unexpected(EmbeddedWriterError::helper(LLMErrorCode::contextOverflow, "This text is 9 tokens."));
}

// Only condensing prompts begin this way. The final prompt begins with "Condensed" or with the
// source itself, so a test's source must not start with "Section ".
bool isSection(const LLMGenerateRequest& request) { return request.user.starts_with("Section "); }

class LongMeetingWritingTest : public ::testing::Test {
protected:
    // The token callback does nothing but is not empty, so `withCallback` shows for which requests
    // the runtime passes it on.
    EmbeddedLlamaRuntime::Writing write(std::string instructions, std::string source, int64_t context = 8192) {
        return finishTask(loop, EmbeddedLlamaRuntime::write(std::move(instructions), std::move(source), context, 0.3,
                                                            generator.function(), [](const std::string&) {}));
    }
    // Measures the section text alone, after the heading line. For "Section 1 of 3:\nword " the
    // newline is at 15 and the size 21, which gives 21 - 15 - 1 = 5.
    std::vector<size_t> sectionSizes() const {
        std::vector<size_t> sizes;
        for (const auto& request : generator.requests) {
            if (isSection(request)) sizes.push_back(request.user.size() - request.user.find('\n') - 1);
        }
        return sizes;
    }

    ManualLoop loop;
    ScriptedGenerator generator;
};

TEST_F(LongMeetingWritingTest, FittingMeetingIsWrittenInOnePass) {
    generator.answer = [](const LLMGenerateRequest&) { return answered("Notes.", 6000, 700); };
    auto notes = write(std::string(3000, 'i'), std::string(15'000, 'x'));
    ASSERT_TRUE(notes);
    // The text comes back exactly as generated: a meeting written in one pass gets no remark about
    // condensing.
    EXPECT_EQ(*notes, (AIResult{"Notes.", 6000, 700}));
    ASSERT_EQ(generator.requests.size(), 1u);
    EXPECT_EQ(generator.requests[0].maxTokens, 2048);
    EXPECT_EQ(generator.requests[0].seed, 42u);
    EXPECT_TRUE(generator.requests[0].stop.empty());
    EXPECT_TRUE(generator.withCallback[0]);
}

TEST_F(LongMeetingWritingTest, LongerMeetingIsCondensedInSections) {
    generator.answer = [](const LLMGenerateRequest& request) {
        return answered(isSection(request) ? "facts" : "Notes.", 100, 20);
    };
    std::string source;
    while (source.size() < 40'000) source += "word ";
    auto notes = write(std::string(3000, 'i'), source);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->text,
              "Notes.\n\n_Long meeting condensed in sections; verify important details against the recording._");
    const auto sizes = sectionSizes();
    // 40,000 characters at no more than 17,019 a section need three sections, since two would hold
    // only 34,038.
    ASSERT_EQ(sizes.size(), 3u);
    for (size_t size : sizes) EXPECT_LE(size, 17'019u);
    EXPECT_TRUE(generator.requests[0].user.starts_with("Section 1 of 3:\nword "));
    EXPECT_EQ(generator.requests[0].maxTokens, 400);
    // Section summaries are intermediate text, so their tokens are not passed to the caller's
    // callback.
    EXPECT_FALSE(generator.withCallback[0]);
    const LLMGenerateRequest& last = generator.requests.back();
    EXPECT_EQ(last.user,
              "Condensed meeting sections; verify important details against the recording:\n[Section 1] "
              "facts\n\n[Section 2] facts\n\n[Section 3] facts");
    // Usage is summed over all four generations, three sections and the final notes: 4 x 100
    // tokens in and 4 x 20 out.
    EXPECT_EQ(notes->inputTokens, 400);
    EXPECT_EQ(notes->outputTokens, 80);
}

// Both sources are short enough to be tried whole first, and only the helper's overflow makes the
// runtime cut them up. For 10,000 characters a section is at most half the text. Half of 3000
// would be 1500, yet there the limit is 2000, so sections are not cut as small as half for short
// texts.
TEST_F(LongMeetingWritingTest, OnePassOverflowSectionsBySize) {
    struct Case {
        size_t length;
        size_t section;
    };
    for (const Case c : {Case{3000, 2000}, Case{10'000, 5000}}) {
        generator.requests.clear();
        generator.answer = [&](const LLMGenerateRequest& request) {
            // The first request is the attempt at the whole text; everything after it is a section
            // or the final notes.
            if (generator.requests.size() == 1) return overflow();
            return answered(isSection(request) ? "f" : "Notes.");
        };
        std::string source;
        while (source.size() < c.length) source += "abcd ";
        auto notes = write("Write.", source);
        ASSERT_TRUE(notes);
        const auto sizes = sectionSizes();
        ASSERT_FALSE(sizes.empty());
        EXPECT_LE(sizes[0], c.section);
        // The lower bound shows that the sections fill their limit instead of being cut needlessly
        // small.
        EXPECT_GT(sizes[0], c.section / 2);
    }
}

TEST_F(LongMeetingWritingTest, CondensingOverflowHalvesTheSectionsAndKeepsFinishedCounts) {
    std::string source;
    while (source.size() < 60'000) source += "abcd ";
    bool overflowedOnce = false;
    generator.answer = [&](const LLMGenerateRequest& request) {
        // The flag makes just one request fail. Without it the second section of the retry would
        // overflow too, and the count of finished generations below would be wrong.
        if (isSection(request) && request.user.starts_with("Section 2 of") && !overflowedOnce) {
            overflowedOnce = true;
            return overflow();
        }
        return answered(isSection(request) ? "f" : "Notes.", 10, 1);
    };
    auto notes = write("Write.", source);
    ASSERT_TRUE(notes);
    // Entry 0 is the first pass's section 1, entry 1 its section 2 that overflowed, and entry 2
    // the first section of the retry. The retry's limit is half of 17,019, rounded down to 8509.
    const auto sizes = sectionSizes();
    EXPECT_GT(sizes[0], 8509u);  // the first pass's sections, up to 17,019 characters
    EXPECT_LE(sizes[2], 8509u);  // the retry's
    // Every finished generation counts, the one before the overflow included.
    const int64_t finished = static_cast<int64_t>(generator.requests.size()) - 1;
    EXPECT_EQ(notes->inputTokens, finished * 10);
}

// Each script fails at a different stage, and each must end in its own sentence. Echoing the
// prompt gives summaries no shorter than their sections, and overflowing every time shows that
// halving the sections comes to an end. Empty notes fail only after the sections succeeded.
TEST_F(LongMeetingWritingTest, Failures) {
    std::string source;
    while (source.size() < 40'000) source += "abcd ";
    struct Case {
        const char* name;
        std::function<Result(const LLMGenerateRequest&)> answer;
        std::string message;
    };
    const Case cases[] = {
        {"summaries as long as the text", [&](const LLMGenerateRequest& r) { return answered(r.user); },
         "The private note writer could not condense this long meeting. Try a larger model or process a shorter "
         "recording."},
        {"every section overflows", [](const LLMGenerateRequest&) { return overflow(); },
         "This meeting exceeds the private note writer's context. Try a larger model or process a shorter recording."},
        {"empty notes", [](const LLMGenerateRequest& r) { return answered(isSection(r) ? "f" : ""); },
         "The AI provider returned a response this app could not read."},
        {"helper ended",
         [](const LLMGenerateRequest&) -> Result {
             return std::unexpected(EmbeddedWriterError::helperCrashed("exit 3"));
         },
         "The private note writer stopped unexpectedly (exit 3). It may have run out of memory; quit some apps and "
         "try again."},
    };
    for (const Case& c : cases) {
        generator.requests.clear();
        generator.answer = c.answer;
        auto notes = write("Write.", source);
        ASSERT_FALSE(notes) << c.name;
        EXPECT_EQ(notes.error().message(), c.message) << c.name;
    }
}

TEST_F(LongMeetingWritingTest, StoppedJobGeneratesNothing) {
    generator.answer = [](const LLMGenerateRequest&) { return answered("Notes."); };
    std::optional<EmbeddedLlamaRuntime::Writing> notes;
    TaskScope scope(loop);
    // `notes` is declared before the scope, so it is still there if the job stores its result
    // while the scope is being destroyed.
    scope.spawn(
        storeResult(EmbeddedLlamaRuntime::write("Write.", "Short.", 8192, 0.3, generator.function(), {}), notes));
    // The stop comes before the loop has run, so the job meets it before its first generation. The
    // loop must still run afterwards for the job to end and store its transport error.
    scope.stopAll();
    loop.runUntilIdle();
    ASSERT_TRUE(notes);
    ASSERT_FALSE(*notes);
    EXPECT_EQ(notes->error().kind, AIError::Kind::transport);
    EXPECT_TRUE(generator.requests.empty());
}

}  // namespace
}  // namespace nolt::test
