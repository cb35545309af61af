// What is not built yet: how a part's hooks are told from wired ones, and the README's list of
// what the system does not do, which names exactly the areas of the checked-in list.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/base/NotBuiltList.h"

namespace nolt {
namespace {

// `relative` is joined to NOLT_SOURCE_DIR. A file that cannot be opened gives an empty string
// rather than an error.
std::string readFile(const std::string& relative) {
    std::ifstream file(std::string(NOLT_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The areas (`review/`, a folder in backticks) named in `text`.
std::set<std::string> areasIn(const std::string& text) {
    // Only a single lowercase folder name matches: `review/` does, `src/app/` does not, so a
    // longer path in the text is not taken for an area.
    static const std::regex area(R"(`[a-z]+/`)");
    std::set<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), area); match != std::sregex_iterator(); ++match) {
        // Drops the two backticks: a match of 9 characters leaves the 7 of "review/". An area
        // named twice is kept once.
        found.insert(match->str().substr(1, match->length() - 2));
    }
    return found;
}

TEST(NotBuiltListTest, EntriesAreListedSortedOnceEachWithTheirSubsystems) {
    NotBuiltList list;
    list.add(NotBuiltList::Kind::sheet, "comparison", "review/");
    list.add(NotBuiltList::Kind::hook, "Part.unset", "review/");
    list.add(NotBuiltList::Kind::hook, "Part.standIn", "ask/");
    list.add(NotBuiltList::Kind::sheet, "comparison", "review/");
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"hook Part.standIn: ask/", "hook Part.unset: review/",
                                                      "sheet comparison: review/"}));
    EXPECT_EQ(list.areas(), (std::set<std::string>{"ask/", "review/"}));
}

struct Counter {
    virtual ~Counter() = default;
    virtual int count() = 0;
};

struct Fixed final : Counter {
    explicit Fixed(int value) : value(value) {}
    int count() override { return value; }
    int value;
};

// The two counters answer 0 and 7, so the count shows which object the link reaches. Each stage
// fills a fresh list, so an entry from an earlier stage cannot pass for a new one.
TEST(NotBuiltListTest, ALinkIsListedUntilSetAndAgainOnceReset) {
    Fixed standIn(0);
    Fixed wired(7);
    Link<Counter> link(standIn);
    EXPECT_EQ(link->count(), 0);
    NotBuiltList unwired;
    unwired.hook("Part.link", link, "ask/");
    EXPECT_EQ(unwired.lines(), std::vector<std::string>{"hook Part.link: ask/"});

    link.set(wired);
    EXPECT_EQ(link->count(), 7);
    NotBuiltList set;
    set.hook("Part.link", link, "ask/");
    EXPECT_TRUE(set.entries().empty());

    link.reset();
    EXPECT_EQ(link->count(), 0);
    NotBuiltList reset;
    reset.hook("Part.link", link, "ask/");
    EXPECT_EQ(reset.lines(), std::vector<std::string>{"hook Part.link: ask/"});
}

TEST(NotBuiltListTest, TheReadmeNamesExactlyTheAreasNotBuiltYet) {
    const std::string readme = readFile("README.md");
    const std::size_t start = readme.find("## Not done yet");
    ASSERT_NE(start, std::string::npos);
    // The search starts past the section's own heading and ends at the next one of the same level;
    // "\n### " does not match, so subsections stay inside.
    const std::size_t end = readme.find("\n## ", start + 1);
    const std::set<std::string> named = areasIn(readme.substr(start, end == std::string::npos ? end : end - start));

    std::set<std::string> listed;
    std::istringstream list(readFile("src/app/shell/data/not-built.txt"));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        // The last ": " separates the area, so a name may contain one itself. In "hook Part.unset:
        // review/" it is at 15, and the area starts at 17.
        const std::size_t colon = line.rfind(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        listed.insert(line.substr(colon + 2));
    }
    EXPECT_EQ(named, listed);
    // With nothing listed, the section says so instead of naming no area silently.
    const bool saysEmpty = readme.substr(start, end - start).find("The list is empty") != std::string::npos;
    // Holds both ways: the sentence must be there when nothing is listed and must go once
    // something is.
    EXPECT_EQ(saysEmpty, listed.empty());
}

}  // namespace
}  // namespace nolt
