// What is not built yet: how a part's hooks are told from wired ones, and the README's list of
// what the system does not do, which names exactly the subsystems of the checked-in list.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/base/NotBuiltList.h"

namespace nolt {
namespace {

std::string readFile(const std::string& relative) {
    std::ifstream file(std::string(NOLT_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The subsystems ("review/ (21)") named in `text`.
std::set<std::string> subsystemsIn(const std::string& text) {
    static const std::regex subsystem(R"([a-z]+/ \([0-9]+\))");
    std::set<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), subsystem); match != std::sregex_iterator(); ++match) {
        found.insert(match->str());
    }
    return found;
}

TEST(NotBuiltListTest, EntriesAreListedSortedOnceEachWithTheirSubsystems) {
    NotBuiltList list;
    list.add(NotBuiltList::Kind::sheet, "comparison", "review/ (21)");
    list.add(NotBuiltList::Kind::hook, "Part.unset", "review/ (21)");
    list.add(NotBuiltList::Kind::hook, "Part.standIn", "ask/ (20)");
    list.add(NotBuiltList::Kind::sheet, "comparison", "review/ (21)");
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"hook Part.standIn: ask/ (20)", "hook Part.unset: review/ (21)",
                                                      "sheet comparison: review/ (21)"}));
    EXPECT_EQ(list.subsystems(), (std::set<std::string>{"ask/ (20)", "review/ (21)"}));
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

TEST(NotBuiltListTest, ALinkIsListedUntilSetAndAgainOnceReset) {
    Fixed standIn(0);
    Fixed wired(7);
    Link<Counter> link(standIn);
    EXPECT_EQ(link->count(), 0);
    NotBuiltList unwired;
    unwired.hook("Part.link", link, "ask/ (20)");
    EXPECT_EQ(unwired.lines(), std::vector<std::string>{"hook Part.link: ask/ (20)"});

    link.set(wired);
    EXPECT_EQ(link->count(), 7);
    NotBuiltList set;
    set.hook("Part.link", link, "ask/ (20)");
    EXPECT_TRUE(set.entries().empty());

    link.reset();
    EXPECT_EQ(link->count(), 0);
    NotBuiltList reset;
    reset.hook("Part.link", link, "ask/ (20)");
    EXPECT_EQ(reset.lines(), std::vector<std::string>{"hook Part.link: ask/ (20)"});
}

TEST(NotBuiltListTest, TheReadmeNamesExactlyTheSubsystemsNotBuiltYet) {
    const std::string readme = readFile("README.md");
    const std::size_t start = readme.find("## Not done yet");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("\n## ", start + 1);
    const std::set<std::string> named = subsystemsIn(readme.substr(start, end == std::string::npos ? end : end - start));

    std::set<std::string> listed;
    std::istringstream list(readFile("src/app/shell/data/not-built.txt"));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        const std::size_t colon = line.rfind(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        listed.insert(line.substr(colon + 2));
    }
    EXPECT_EQ(named, listed);
    // With nothing listed, the section says so instead of naming no subsystem silently.
    const bool saysEmpty = readme.substr(start, end - start).find("The list is empty") != std::string::npos;
    EXPECT_EQ(saysEmpty, listed.empty());
}

}  // namespace
}  // namespace nolt
