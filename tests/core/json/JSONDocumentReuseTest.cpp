#include "core/json/JSONDocument.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nolt {
namespace {

// A list of `count` strings, each naming its place, so that a document read from another's
// buffers shows it in the wrong text, the wrong length or both.
std::string listOf(int count, const std::string& word) {
    std::string text = "[";
    for (int at = 0; at < count; ++at) text += (at ? ",\"" : "\"") + word + std::to_string(at) + "\"";
    return text + "]";
}

JSONValue valueOf(const JSONDocument& document) { return document.root().toValue(); }

JSONValue expected(int count, const std::string& word) {
    return JSONDocument::parse(listOf(count, word))->root().toValue();
}

// Documents parsed one after another in a scope, each destroyed before the next, as a load does:
// longer, shorter and empty after one another, each read whole and right.
TEST(JSONDocumentReuseTest, EachDocumentOfARunReadsAsItsOwnText) {
    struct Case {
        int count;
        const char* word;
    };
    const std::vector<Case> run = {{10, "first"}, {4000, "long"}, {3, "short"}, {0, ""}, {900, "again"}, {1, "one"}};
    const JSONDocument::ReusedBuffers reused;
    for (const Case& c : run) {
        const JSONDocument document = std::move(JSONDocument::parseTaking(listOf(c.count, c.word)).value());
        EXPECT_EQ(valueOf(document), expected(c.count, c.word)) << c.word;
    }
}

// Only a destroyed document's buffers are taken: one that lives on keeps its content while
// others are parsed and dropped around it, and it still reads right once the scope is gone.
TEST(JSONDocumentReuseTest, ALivingDocumentIsNeverWrittenOver) {
    std::optional<JSONDocument> kept;
    {
        const JSONDocument::ReusedBuffers reused;
        { const JSONDocument dropped = std::move(JSONDocument::parse(listOf(50, "dropped")).value()); }
        kept.emplace(std::move(JSONDocument::parse(listOf(20, "kept")).value()));
        for (int round = 0; round < 3; ++round) {
            const JSONDocument other = std::move(JSONDocument::parse(listOf(30 + round, "other")).value());
            EXPECT_EQ(valueOf(other), expected(30 + round, "other"));
        }
        EXPECT_EQ(valueOf(*kept), expected(20, "kept"));
    }
    EXPECT_EQ(valueOf(*kept), expected(20, "kept"));
    const JSONDocument after = std::move(JSONDocument::parse(listOf(5, "after")).value());
    EXPECT_EQ(valueOf(after), expected(5, "after"));
    EXPECT_EQ(valueOf(*kept), expected(20, "kept"));
}

// Threads each reuse their own: two runs side by side, each in its own scope, read right.
TEST(JSONDocumentReuseTest, ThreadsReuseTheirOwnBuffers) {
    const auto read = [](const std::string& word, int& wrong) {
        const JSONDocument::ReusedBuffers reused;
        for (int round = 0; round < 200; ++round) {
            const JSONDocument document = std::move(JSONDocument::parse(listOf(round % 37, word)).value());
            if (valueOf(document) != expected(round % 37, word)) ++wrong;
        }
    };
    int wrongLeft = 0;
    int wrongRight = 0;
    {
        std::jthread left(read, "left", std::ref(wrongLeft));
        std::jthread right(read, "right", std::ref(wrongRight));
    }
    EXPECT_EQ(wrongLeft, 0);
    EXPECT_EQ(wrongRight, 0);
}

}  // namespace
}  // namespace nolt
