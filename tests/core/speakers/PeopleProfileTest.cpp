// People profiles: the limits and clean-up of validation at their exact bounds (counted in
// user-perceived characters), name keys, links built from a meeting's speakers, and the strict
// JSON form.
#include "core/speakers/ContinuityPerson.h"
#include "core/text/CountText.h"
#include "core/model/ModelTestSupport.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::numbered;
using Conversation = ContinuityPerson::Conversation;

// Pins down what a profile may hold, how it is cleaned and how it is stored as JSON. A table
// starts from one valid profile, applies a single change and asks whether validation accepts it,
// often at the last allowed and the first refused size. Validation returns a cleaned copy and
// leaves its input alone; links are only checked, not rewritten. The JSON tests edit a stored text
// and expect a missing or mistyped member to be refused and an unknown one to be dropped. The
// helpers build links from small numbers, so equal numbers give equal identifiers.
const UUID kPerson = *UUID::parse("6F9619FF-8B86-4D01-B42D-00CF4FC964FF");

// Counts in pieces, not bytes: 100 times e with a combining accent is 300 bytes of UTF-8 but 100
// characters as a reader sees them, which is what the limits count.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A valid link to meeting number `meeting` with `speakers` named speakers.
Conversation linkTo(std::uint16_t meeting, std::size_t speakers = 0) {
    UUID::Bytes bytes{};
    bytes[0] = 0xEE;
    // The number is spread over two bytes because one could tell only 256 meetings apart: 2000 is
    // 0x07D0 and becomes 07 and D0.
    bytes[1] = static_cast<std::uint8_t>(meeting >> 8);
    bytes[2] = static_cast<std::uint8_t>(meeting & 0xFF);
    Conversation link;
    link.meetingID = UUID(bytes);
    for (std::size_t i = 0; i < speakers; ++i) {
        // Distinct up to 256 speakers, after which the cast would repeat an identifier. The names
        // are all Anna, which is allowed since only identifiers have to differ.
        link.speakerIDs.push_back(numbered(static_cast<std::uint8_t>(i)));
        link.speakerNames.emplace(link.speakerIDs.back(), "Anna");
    }
    return link;
}

// A change giving the profile one link of `speakers` whose last speaker is its first again.
std::function<void(ContinuityPerson&)> firstSpeakerAlsoLastOf(std::size_t speakers) {
    return [speakers](ContinuityPerson& p) {
        Conversation link = linkTo(1, speakers);
        // For 3 speakers the identifiers become 0, 1, 0 while the names stay keyed by 0, 1 and 2.
        // Both have three entries, so comparing their sizes shows nothing and the repeat itself
        // has to be found. It takes at least two speakers; with one, first and last are the same
        // and nothing changes.
        link.speakerIDs.back() = link.speakerIDs.front();
        p.conversations = {link};
    };
}

ContinuityPerson anna() { return ContinuityPerson{.id = kPerson, .name = "Anna Smith"}; }

TEST(PeopleProfileTest, ValidationLimits) {
    struct Case {
        std::string name;
        std::function<void(ContinuityPerson&)> change;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"a name of 100 characters", [](auto& p) { p.name = std::string(100, 'n'); }, true},
        {"a name of 101 characters", [](auto& p) { p.name = std::string(101, 'n'); }, false},
        {"a name of 100 characters with combining accents", [](auto& p) { p.name = repeated("e\u0301", 100); }, true},
        {"a name of 101 emoji with modifiers", [](auto& p) { p.name = repeated("\U0001F44B\U0001F3FD", 101); }, false},
        {"a blank name", [](auto& p) { p.name = " \t\n\u2003"; }, false},
        {"notes of 4,000 characters after trimming", [](auto& p) { p.notes = "\n " + std::string(4000, 'x') + " \n"; },
         true},
        {"notes of 4,001 characters", [](auto& p) { p.notes = std::string(4001, 'x'); }, false},
        {"25 aliases of which 5 are blank",
         [](auto& p) {
             for (int i = 0; i < 20; ++i) p.aliases.push_back("Alias " + std::to_string(i));
             // Gives an empty alias for even i and a space for odd. All five are dropped before
             // counting, which leaves 20, the most that is allowed.
             for (int i = 0; i < 5; ++i) p.aliases.push_back(i % 2 ? " " : "");
         },
         true},
        {"21 aliases, one repeating the name",
         [](auto& p) {
             for (int i = 0; i < 20; ++i) p.aliases.push_back("Alias " + std::to_string(i));
             // This alias equals the name apart from case and would be cleaned away, but it is
             // counted first: 20 + 1 = 21 is refused. Blanks are thus dropped before the count and
             // repeats after it.
             p.aliases.push_back("anna smith");
         },
         false},
        {"an alias of 100 characters", [](auto& p) { p.aliases = {" " + std::string(100, 'a') + " "}; }, true},
        {"an alias of 101 characters", [](auto& p) { p.aliases = {std::string(101, 'a')}; }, false},
        {"no links", [](auto&) {}, true},
        {"2,000 links",
         [](auto& p) {
             for (std::uint16_t i = 0; i < 2000; ++i) p.conversations.push_back(linkTo(i));
         },
         true},
        {"2,001 links",
         [](auto& p) {
             for (std::uint16_t i = 0; i < 2001; ++i) p.conversations.push_back(linkTo(i));
         },
         false},
        {"two links to one meeting",
         [](auto& p) {
             p.conversations = {linkTo(1, 1), linkTo(1)};
         },
         false},
        {"a link of 100 speakers", [](auto& p) { p.conversations = {linkTo(1, 100)}; }, true},
        {"a link of 101 speakers", [](auto& p) { p.conversations = {linkTo(1, 101)}; }, false},
        {"a speaker linked twice",
         [](auto& p) {
             Conversation link = linkTo(1, 2);
             link.speakerIDs.push_back(link.speakerIDs[0]);
             p.conversations = {link};
         },
         false},
        {"a speaker of 3 twice, with as many names as speakers", firstSpeakerAlsoLastOf(3), false},
        {"a speaker of 40 twice, with as many names as speakers", firstSpeakerAlsoLastOf(40), false},
        {"a name keyed by another speaker than the link's",
         [](auto& p) {
             Conversation link = linkTo(1);
             link.speakerIDs = {numbered(0xAB)};
             // One identifier and one name, so the counts agree; the name must also belong to that
             // very speaker.
             link.speakerNames = {{numbered(0xAC), "Anna"}};
             p.conversations = {link};
         },
         false},
        {"a speaker without a name",
         [](auto& p) {
             Conversation link = linkTo(1, 2);
             link.speakerNames.erase(link.speakerNames.begin());
             p.conversations = {link};
         },
         false},
        {"a name without its speaker",
         [](auto& p) {
             Conversation link = linkTo(1, 1);
             link.speakerNames.emplace(numbered(0x55), "Bo");
             p.conversations = {link};
         },
         false},
        {"a link of a meeting and a speaker no longer there", [](auto& p) { p.conversations = {linkTo(7, 3)}; }, true},
        {"a link name of two spaces",
         [](auto& p) {
             p.conversations = {linkTo(1, 1)};
             p.conversations[0].speakerNames.begin()->second = "  ";
         },
         false},
        {"a link name of 100 characters as stored",
         [](auto& p) {
             p.conversations = {linkTo(1, 1)};
             // Link names are measured with their spaces: 1 + 98 + 1 = 100 just fits, and the next
             // case with one more space is refused although only 98 letters remain. An alias is
             // measured after trimming, so there 100 letters between two spaces pass.
             p.conversations[0].speakerNames.begin()->second = " " + std::string(98, 'a') + " ";
         },
         true},
        {"a link name of 101 characters as stored",
         [](auto& p) {
             p.conversations = {linkTo(1, 1)};
             p.conversations[0].speakerNames.begin()->second = "  " + std::string(98, 'a') + " ";
         },
         false},
    };
    for (const Case& c : cases) {
        ContinuityPerson person = anna();
        c.change(person);
        const ContinuityPerson before = person;
        const std::expected<ContinuityPerson, PeopleContinuity::ValidationError> result = person.validated();
        EXPECT_EQ(result.has_value(), c.valid) << c.name;
        EXPECT_EQ(person, before) << c.name << ": the profile itself is untouched";
        if (!result) {
            EXPECT_EQ(result.error().message(),
                      "Use a name up to " + std::to_string(ContinuityPerson::kMaximumNameCharacters) +
                          " characters, at most " + std::to_string(ContinuityPerson::kMaximumAliases) +
                          " aliases, and notes up to " + CountText::grouped(ContinuityPerson::kMaximumNotesCharacters) +
                          " characters. Conversation links must be unique.")
                << c.name;
        }
    }
}

TEST(PeopleProfileTest, ValidationCleansNamesNotesAndAliases) {
    // The first alias repeats the name and goes, as do the blanks; Sam stays and its later repeat
    // in lower case goes; Annie loses its space. Anna-Smith stays because a hyphen is not spacing.
    // Order and first spelling are kept.
    ContinuityPerson person{.id = kPerson,
                            .name = "  Anna Smith\n",
                            .aliases = {" ANNA   smith", "Sam", "", " sam ", "Annie ", "Anna-Smith", "  "},
                            .notes = "\n Met at the fair. \t",
                            .conversations = {linkTo(3, 2)}};
    person.conversations[0].speakerNames.begin()->second = " Anna ";
    const std::expected<ContinuityPerson, PeopleContinuity::ValidationError> clean = person.validated();
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->id, kPerson);
    EXPECT_EQ(clean->name, "Anna Smith");
    EXPECT_EQ(clean->notes, "Met at the fair.");
    EXPECT_EQ(clean->aliases, (std::vector<std::string>{"Sam", "Annie", "Anna-Smith"}));
    EXPECT_EQ(clean->conversations, person.conversations) << "link names are tested, never rewritten";
    // Twenty is the largest count accepted, and it is reached before the repeats collapse into one
    // alias.
    const std::vector<std::string> twenty(20, "Same");
    const ContinuityPerson repeats{.name = "x", .aliases = twenty};
    EXPECT_EQ(repeats.validated()->aliases, std::vector<std::string>{"Same"});
}

TEST(PeopleProfileTest, NameKeys) {
    // Runs of spacing, U+2028 included, shrink to one space and are cut at the ends. Letters are
    // lowered and composed, so ZOE with a combining U+0308 ends in U+00EB. U+0130 lowers to two
    // code points, i and U+0307. The full-width A becomes a full-width a and not a plain one, so
    // only canonical forms are merged. Punctuation stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Anna   Smith ", "anna smith"}, {"anna\tsmith\n", "anna smith"},
        {"ANNA\u2028SMITH", "anna smith"}, {"Anna-Smith", "anna-smith"},
        {"Anna Smith.", "anna smith."},    {"Zo\u00EB", "zo\u00EB"},
        {"ZOE\u0308", "zo\u00EB"},         {"\u0130ZMIR", "i\u0307zmir"},
        {"\uFF21nna", "\uFF41nna"},        {"", ""},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(PeopleContinuity::nameKey(text), key) << text;
    }
    EXPECT_NE(PeopleContinuity::nameKey("Zoe"), PeopleContinuity::nameKey("Zoë")) << "accents are not folded";

    // Not validated, so the blank alias is still there and yields an empty key. Four names give
    // three keys, as the first alias repeats the name, and three links give two meetings.
    const ContinuityPerson person{.name = "Anna Smith",
                                  .aliases = {"ANNA  SMITH", "Annie", " "},
                                  .conversations = {linkTo(2), linkTo(1), linkTo(2)}};
    EXPECT_EQ(person.nameKeys(), (std::set<std::string>{"anna smith", "annie", ""}));
    EXPECT_EQ(person.meetingIDs(), (std::set<UUID>{linkTo(1).meetingID, linkTo(2).meetingID}));
}

TEST(PeopleProfileTest, LinksFromTheChosenSpeakers) {
    // The speaker without a name and the blank one are passed over, and Anna is trimmed.
    // Identifier 3 comes twice: the list keeps both, giving 3, 4, 3, while the map keeps the first
    // name, so Other is lost.
    const std::vector<MeetingSpeaker> speakers = {{numbered(1), std::nullopt, {"you"}},
                                                  {numbered(2), "  ", {}},
                                                  {numbered(3), " Anna\n", {}},
                                                  {numbered(4), "Ann", {}},
                                                  {numbered(3), "Other", {}}};
    const Conversation link(numbered(0x99), speakers);
    EXPECT_EQ(link.meetingID, numbered(0x99));
    EXPECT_EQ(link.speakerIDs, (std::vector<UUID>{numbered(3), numbered(4), numbered(3)}));
    EXPECT_EQ(link.speakerNames, (std::map<UUID, std::string>{{numbered(3), "Anna"}, {numbered(4), "Ann"}}));
    const ContinuityPerson twice{.name = "Anna", .conversations = {link}};
    EXPECT_FALSE(twice.validated()) << "an identifier twice";

    // A meeting may be linked without choosing a speaker; such a link has nothing to name and
    // still validates.
    const Conversation unvoiced(numbered(0x99));
    EXPECT_TRUE(unvoiced.speakerIDs.empty());
    EXPECT_TRUE(unvoiced.speakerNames.empty());
    const ContinuityPerson withoutVoice{.name = "Anna", .conversations = {unvoiced}};
    EXPECT_TRUE(withoutVoice.validated());
}

constexpr std::string_view kStored =
    R"({"id":"6f9619ff-8b86-4d01-b42d-00cf4fc964ff","name":"Anna","aliases":["Annie"],"notes":"",)"
    R"("conversations":[{"meetingID":"00000000-0000-4000-8000-000000000099","speakerIDs":)"
    R"(["00000000-0000-4000-8000-000000000003"],"speakerNames":{"00000000-0000-4000-8000-000000000003":"Anna"}}]})";

TEST(PeopleProfileTest, ReadsAndWritesItsStrictForm) {
    const std::expected<ContinuityPerson, JSONError> person = decoded<ContinuityPerson>(kStored);
    ASSERT_TRUE(person) << person.error().message();
    EXPECT_EQ(person->id, kPerson);
    EXPECT_EQ(person->aliases, std::vector<std::string>{"Annie"});
    ASSERT_EQ(person->conversations.size(), 1u);
    EXPECT_EQ(person->conversations[0].speakerNames.at(numbered(3)), "Anna");
    std::string upper(kStored);
    // The expected text takes the spelling that UUID::text gives the profile's identifier; the
    // other identifiers have no letters and stay as stored. The rest must match byte for byte,
    // order of members included.
    upper.replace(upper.find("6f9619ff-8b86-4d01-b42d-00cf4fc964ff"), 36, kPerson.text());
    EXPECT_EQ(encoded(*person), upper);

    std::string extended(kStored);
    // Position 1 is just after the opening brace, and the piece ends in a comma, so the text stays
    // valid JSON. The second piece does the same inside the link.
    extended.insert(1, R"("colour":"red",)");
    extended.insert(extended.find("\"meetingID\""), R"("pinned":true,)");
    EXPECT_EQ(decoded<ContinuityPerson>(extended), person) << "unknown members are dropped";

    const auto without = [](std::string_view key) {
        std::expected<ContinuityPerson, JSONError> read = decoded<ContinuityPerson>(kStored);
        JSONValue value = test::jsonValue(encoded(*read));
        value.object()->erase(std::string(key));
        return test::textOf(value);
    };
    for (std::string_view key : {"id", "name", "aliases", "notes", "conversations"}) {
        EXPECT_FALSE(decoded<ContinuityPerson>(without(key))) << key;
    }
    // Each pair makes one edit to the stored text. The last puts an identifier ending in a
    // lower-case a into the link's speakers and names alike; that is refused, although the
    // profile's own identifier is read in lower case.
    std::vector<std::pair<std::string, std::string>> wrong = {
        {R"("notes":"")", R"("notes":null)"},
        {R"("aliases":["Annie"])", R"("aliases":"Annie")"},
        {R"("aliases":["Annie"])", R"("aliases":["Annie",3])"},
        {R"("name":"Anna")", R"("name":1)"},
        {"6f9619ff-8b86-4d01-b42d-00cf4fc964ff", "person-1"},
        {R"("meetingID":"00000000-0000-4000-8000-000000000099",)", ""},
        {R"(["00000000-0000-4000-8000-000000000003"])", R"(["S3"])"},
        {R"({"00000000-0000-4000-8000-000000000003":"Anna"})", R"({"00000000-0000-4000-8000-000000000003":7})"},
        {R"({"00000000-0000-4000-8000-000000000003":"Anna"})", "[]"},
        {R"({"00000000-0000-4000-8000-000000000003":"Anna"})", R"({"S3":"Anna"})"},
        {R"(["00000000-0000-4000-8000-000000000003"],"speakerNames":{"00000000-0000-4000-8000-000000000003":"Anna"})",
         R"(["00000000-0000-4000-8000-00000000000a"],"speakerNames":{"00000000-0000-4000-8000-00000000000a":"Anna"})"},
    };
    for (const auto& [from, to] : wrong) {
        std::string text(kStored);
        // The text looked for has to occur in the stored one: otherwise find gives npos and
        // replace throws std::out_of_range. Only the first occurrence is replaced.
        text.replace(text.find(from), from.size(), to);
        EXPECT_FALSE(decoded<ContinuityPerson>(text)) << text;
    }
}

// A link of just its three members is read in one pass over them; any other shape is read by
// the general reader: both read the same link, and a refused one names its member.
TEST(PeopleProfileTest, ReadsALinkOfAnyShapeAlike) {
    const std::string meeting = R"("meetingID":"00000000-0000-4000-8000-000000000099")";
    const std::string ids = R"("speakerIDs":["00000000-0000-4000-8000-000000000003"])";
    const std::string names = R"("speakerNames":{"00000000-0000-4000-8000-000000000003":"Anna"})";
    Conversation expected;
    expected.meetingID = *UUID::parse("00000000-0000-4000-8000-000000000099");
    expected.speakerIDs = {numbered(3)};
    expected.speakerNames = {{numbered(3), "Anna"}};
    struct Case {
        std::string members;
        std::optional<JSONError> error;  // nothing: the link reads as `expected`
    };
    const auto missing = [](std::string_view key) {
        return JSONError{.code = JSONError::Code::missing, .path = std::string(key)};
    };
    // Order of members and unknown ones do not matter. Of two meetingID members the first counts,
    // so the identifier ending in 98 is ignored. Two meetingID and one speakerIDs make three
    // members, yet speakerNames is reported missing: counting to three is not enough. A null
    // counts as missing, while a list in place of an object is a type mismatch.
    const std::vector<Case> cases = {
        {meeting + "," + ids + "," + names, std::nullopt},
        {names + "," + meeting + "," + ids, std::nullopt},
        {meeting + "," + ids + "," + names + R"(,"pinned":true)", std::nullopt},
        {meeting + R"(,"meetingID":"00000000-0000-4000-8000-000000000098",)" + ids + "," + names, std::nullopt},
        {meeting + "," + ids + R"(,"pinned":true)", missing("speakerNames")},
        {meeting + "," + meeting + "," + ids, missing("speakerNames")},
        {meeting + R"(,"speakerIDs":null,)" + names, missing("speakerIDs")},
        {meeting + "," + ids + R"(,"speakerNames":[])",
         JSONError{.code = JSONError::Code::typeMismatch, .path = "speakerNames", .expected = "an object"}},
        {R"("meetingID":7,)" + ids + "," + names,
         JSONError{.code = JSONError::Code::typeMismatch, .path = "meetingID", .expected = "an identifier"}},
    };
    for (const Case& c : cases) {
        const std::expected<Conversation, JSONError> link = decoded<Conversation>("{" + c.members + "}");
        if (!c.error) {
            EXPECT_EQ(link, expected) << c.members;
        } else {
            // Compares code, path and expected type together, so a refusal for another reason or
            // under another member fails.
            EXPECT_EQ(link, std::unexpected(*c.error)) << c.members;
        }
    }
}

}  // namespace
}  // namespace nolt
