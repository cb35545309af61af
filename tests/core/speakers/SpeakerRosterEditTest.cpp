// The speaker edits as one table: each case starts from stored speakers and assignments, runs
// one edit and names the lists it must leave. Stored speakers an edit creates get random
// identifiers; the table calls them kNew1, kNew2 in order of appearance.
#include "core/speakers/SpeakerRosterEdit.h"
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace nolt {
namespace {

namespace edit = SpeakerRosterEdit;
using test::numbered;
using test::personKey;

const UUID kAna = numbered(0xC1);
const UUID kBo = numbered(0xC2);
// withPlaceholders hands out these two values, counting up from 0xF1, so they have to stay
// consecutive and match its starting number. A `before` list must not use them.
const UUID kNew1 = numbered(0xF1);
const UUID kNew2 = numbered(0xF2);
// Expected lists rely on kP1 sorting before kP2 and kP2 before kP3, because a passage set is
// worked through in identifier order.
const UUID kP1 = numbered(1);
const UUID kP2 = numbered(2);
const UUID kP3 = numbered(3);
// Two different times tell an assignment that was left alone (kBefore) from one the edit has
// written (kAt).
const Timestamp kBefore(1);
const Timestamp kAt(100);

// The speaker as an edit receives it, but without its name. A name that turns up in a merge result
// therefore comes from the stored people, not from this argument.
SpeakerRoster::Speaker stored(const MeetingSpeaker& person) {
    return {.id = personKey(person.id), .personID = person.id, .voices = person.voices};
}

// A voice that no stored speaker stands for: `personID` stays empty, and the key is both its
// identifier and its single voice.
SpeakerRoster::Speaker voice(const std::string& key) { return {.id = key, .voices = {key}}; }

// The defaulted comparison goes element by element, so the order of speakers, voices and
// assignments counts as well.
struct Lists {
    edit::People people;
    edit::Assignments assignments;
    bool operator==(const Lists&) const = default;
};

// The lists with the identifiers that `before` did not hold renamed kNew1, kNew2, ...
Lists withPlaceholders(Lists lists, const Lists& before) {
    std::map<UUID, UUID> renamed;
    for (MeetingSpeaker& person : lists.people) {
        const bool known = std::any_of(before.people.begin(), before.people.end(),
                                       [&](const MeetingSpeaker& old) { return old.id == person.id; });
        if (!known) {
            // The map's size before the insertion gives the next number: 0xF1 while it is empty,
            // 0xF2 after one entry. Inserting first would shift the placeholders by one.
            const UUID placeholder = numbered(static_cast<std::uint8_t>(0xF1 + renamed.size()));
            renamed.emplace(person.id, placeholder);
            person.id = placeholder;
        }
    }
    // Runs after the people, when the map is complete. An assignment whose speaker was not renamed
    // keeps its identifier, even if no stored speaker has it, as with 0xEE below.
    for (SpeakerAssignment& assignment : lists.assignments) {
        if (const auto found = renamed.find(assignment.speakerID); found != renamed.end()) {
            assignment.speakerID = found->second;
        }
    }
    return lists;
}

// GoogleTest prints both sides of a failed comparison with this; -1 stands for an assignment
// without a date.
std::ostream& operator<<(std::ostream& out, const Lists& lists) {
    for (const MeetingSpeaker& person : lists.people) {
        out << person.id.text() << " " << person.name.value_or("(none)") << " [";
        for (const std::string& v : person.voices) {
            out << v << " ";
        }
        out << "]\n";
    }
    for (const SpeakerAssignment& a : lists.assignments) {
        out << a.segmentID.text() << " -> " << a.speakerID.text() << " @"
            << (a.assignedAt ? a.assignedAt->secondsSinceReferenceDate() : -1) << "\n";
    }
    return out;
}

struct Case {
    std::string name;
    Lists before;
    std::function<void(edit::People&, edit::Assignments&)> run;
    Lists after;
};

TEST(SpeakerRosterEditTest, EditRules) {
    const MeetingSpeaker ana{kAna, "Ana", {"a", "b"}};
    const MeetingSpeaker bo{kBo, "Bo", {"c"}};
    const MeetingSpeaker unnamedOne{kBo, std::nullopt, {"c"}};
    const std::string hundred(100, 'h');
    // Pruning removes a stored speaker that has no name after cleaning, fewer than two voices and
    // no assignment; a name, a second voice or an assignment is enough to keep it. Clearing
    // passages prunes even when it removes nothing, and so does renaming a speaker to a blank
    // name. Assigning a passage and merging in an unstored voice do not prune. The lambdas capture
    // by reference, so the speakers declared above must outlive the loop that runs them.
    const std::vector<Case> cases = {
        // Renaming.
        {"rename trims the name",
         {{bo}, {}},
         [&](auto& p, auto& a) { edit::rename(stored(bo), " \n Bo Lee\t", p, a); },
         {{{kBo, "Bo Lee", {"c"}}}, {}}},
        {"rename cuts the name to 80 characters",
         {{bo}, {}},
         [&](auto& p, auto& a) { edit::rename(stored(bo), hundred, p, a); },
         {{{kBo, std::string(80, 'h'), {"c"}}}, {}}},
        {"rename to spaces clears the name and prunes",
         {{ana, bo}, {}},
         [&](auto& p, auto& a) { edit::rename(stored(bo), "   ", p, a); },
         {{ana}, {}}},
        {"rename to no name keeps a speaker with two voices",
         {{ana}, {}},
         [&](auto& p, auto& a) { edit::rename(stored(ana), std::nullopt, p, a); },
         {{{kAna, std::nullopt, {"a", "b"}}}, {}}},
        {"rename of an unstored voice stores it",
         {{ana}, {}},
         [&](auto& p, auto& a) { edit::rename(voice("c"), "Cy", p, a); },
         {{ana, {kNew1, "Cy", {"c"}}}, {}}},
        {"rename of an unstored voice to no name changes nothing",
         {{ana}, {{kP1, kAna, kBefore}}},
         [&](auto& p, auto& a) { edit::rename(voice("c"), std::nullopt, p, a); },
         {{ana}, {{kP1, kAna, kBefore}}}},
        {"materializing leaves out voices another stored speaker lists",
         {{ana}, {}},
         [&](auto& p, auto& a) {
             // Ana already lists "a" and "b", so from b, d, a, e the new speaker gets "d" and "e",
             // in the order given. This keeps a voice from being claimed twice.
             edit::rename({.id = "x", .voices = {"b", "d", "a", "e"}}, "Dee", p, a);
         },
         {{ana, {kNew1, "Dee", {"d", "e"}}}, {}}},
        {"a stale person id is not reused",
         {{}, {}},
         [&](auto& p, auto& a) { edit::rename(stored(bo), "Bo", p, a); },
         {{{kNew1, "Bo", {"c"}}}, {}}},

        // Merging.
        {"merge into itself changes nothing",
         {{unnamedOne}, {}},
         [&](auto& p, auto& a) { edit::merge(stored(unnamedOne), stored(unnamedOne), p, a); },
         {{unnamedOne}, {}}},
        {"merge a named stored speaker into an unstored voice",
         {{ana}, {{kP1, kAna, kBefore}, {kP2, kAna, std::nullopt}}},
         [&](auto& p, auto& a) { edit::merge(stored(ana), voice("c"), p, a); },
         {{{kNew1, "Ana", {"c", "a", "b"}}}, {{kP1, kNew1, kBefore}, {kP2, kNew1, std::nullopt}}}},
        {"merge keeps a named target's name",
         {{ana, bo}, {}},
         [&](auto& p, auto& a) { edit::merge(stored(ana), stored(bo), p, a); },
         {{{kBo, "Bo", {"c", "a", "b"}}}, {}}},
        {"merge names a target whose name is blank",
         {{{kAna, "  Ana \n", {"a"}}, {kBo, "  ", {"c", "a"}}}, {}},
         [&](auto& p, auto& a) {
             // The target's voices come first and the source's are added without duplicates, so
             // "a" stays single. The target's blank name counts as none, and it takes the source's
             // stored name in cleaned form: "  Ana \n" becomes "Ana". The source's record is gone
             // afterwards.
             edit::merge(stored({kAna, "Ana", {"a"}}), stored({kBo, "  ", {"c", "a"}}), p, a);
         },
         {{{kBo, "Ana", {"c", "a"}}}, {}}},
        {"merge of an unstored voice adds its voice and does not prune",
         {{unnamedOne, {kAna, std::nullopt, {"d"}}}, {}},
         [&](auto& p, auto& a) { edit::merge(voice("e"), stored(unnamedOne), p, a); },
         {{{kBo, std::nullopt, {"c", "e"}}, {kAna, std::nullopt, {"d"}}}, {}}},

        // Separating.
        {"separate keeps the first voice",
         {{{kAna, "Ana", {"a", "b", "c"}}}, {}},
         [&](auto& p, auto& a) {
             edit::separateVoices(stored({kAna, "Ana", {"a", "b", "c"}}), p, a);
         },
         {{{kAna, "Ana", {"a"}}}, {}}},
        {"separate prunes an unnamed speaker without passages",
         {{{kAna, std::nullopt, {"a", "b"}}}, {}},
         [&](auto& p, auto& a) {
             // Separation leaves just "a". With one voice, no name and no passage, the speaker
             // then falls to pruning in the same edit.
             edit::separateVoices(stored({kAna, std::nullopt, {"a", "b"}}), p, a);
         },
         {{}, {}}},
        {"separate of a single voice changes nothing, not even pruning",
         {{bo, {kAna, std::nullopt, {}}}, {}},
         [&](auto& p, auto& a) { edit::separateVoices(stored(bo), p, a); },
         {{bo, {kAna, std::nullopt, {}}}, {}}},
        {"separate of an unstored voice changes nothing",
         {{{kAna, std::nullopt, {}}}, {}},
         [&](auto& p, auto& a) { edit::separateVoices(voice("a"), p, a); },
         {{{kAna, std::nullopt, {}}}, {}}},

        // Assigning.
        {"assign replaces every assignment of the passage",
         {{ana, bo}, {{kP1, kBo, kBefore}, {kP2, kBo, kBefore}, {kP1, kAna, kBefore}}},
         [&](auto& p, auto& a) { edit::assign(kP1, stored(bo), kAt, p, a); },
         {{ana, bo}, {{kP2, kBo, kBefore}, {kP1, kBo, kAt}}}},
        {"assign to an unstored voice stores it",
         {{}, {}},
         [&](auto& p, auto& a) { edit::assign(kP2, voice("c"), kAt, p, a); },
         {{{kNew1, std::nullopt, {"c"}}}, {{kP2, kNew1, kAt}}}},
        {"assign a set in identifier order",
         {{bo}, {{kP3, kBo, kBefore}, {kP2, kAna, kBefore}}},
         [&](auto& p, auto& a) {
             // The old kP2 assignment is removed, the one for kP3 keeps its place, and the new
             // ones are appended as kP1, kP2 although the set is written the other way round.
             edit::assign(edit::PassageSet{kP2, kP1}, stored(bo), kAt, p, a);
         },
         {{bo}, {{kP3, kBo, kBefore}, {kP1, kBo, kAt}, {kP2, kBo, kAt}}}},
        {"assign an empty set stores nothing",
         {{}, {}},
         [&](auto& p, auto& a) { edit::assign(edit::PassageSet{}, voice("c"), kAt, p, a); },
         {{}, {}}},
        {"assign does not prune the speaker it emptied",
         {{bo, {kAna, std::nullopt, {}}}, {{kP1, kAna, kBefore}}},
         [&](auto& p, auto& a) { edit::assign(kP1, stored(bo), kAt, p, a); },
         {{bo, {kAna, std::nullopt, {}}}, {{kP1, kBo, kAt}}}},
        {"assign a set to a new named speaker",
         {{bo}, {{kP1, kBo, kBefore}}},
         [&](auto& p, auto& a) {
             edit::assignToNewSpeaker(edit::PassageSet{kP3, kP1}, " Cy ", kAt, p, a);
         },
         {{bo, {kNew1, "Cy", {}}}, {{kP1, kNew1, kAt}, {kP3, kNew1, kAt}}}},
        {"assign an empty set to a new speaker changes nothing",
         {{bo}, {}},
         [&](auto& p, auto& a) { edit::assignToNewSpeaker(edit::PassageSet{}, "Cy", kAt, p, a); },
         {{bo}, {}}},
        {"assign a set to a new blank name changes nothing",
         {{bo}, {{kP1, kBo, kBefore}}},
         [&](auto& p, auto& a) { edit::assignToNewSpeaker(edit::PassageSet{kP1}, " \n", kAt, p, a); },
         {{bo}, {{kP1, kBo, kBefore}}}},
        {"assign one passage to a new unnamed speaker",
         {{bo}, {{kP1, kBo, kBefore}}},
         [&](auto& p, auto& a) { edit::assignToNewSpeaker(kP1, std::nullopt, kAt, p, a); },
         {{bo, {kNew1, std::nullopt, {}}}, {{kP1, kNew1, kAt}}}},
        {"assign one passage to a new speaker twice",
         {{}, {}},
         [&](auto& p, auto& a) {
             edit::assignToNewSpeaker(kP1, "Cy", kAt, p, a);
             // For a single passage a blank name still creates an unnamed speaker, while the
             // version taking a set changes nothing then. The passage moves on to the second
             // speaker, and the first stays in the list because assigning does not prune.
             edit::assignToNewSpeaker(kP1, "  ", kAt, p, a);
         },
         {{{kNew1, "Cy", {}}, {kNew2, std::nullopt, {}}}, {{kP1, kNew2, kAt}}}},

        // Clearing and pruning.
        {"clearing any passage prunes a speaker left without passages",
         {{bo, {kAna, std::nullopt, {}}}, {{kP1, kBo, kBefore}}},
         [&](auto& p, auto& a) { edit::clearAssignment(kP3, p, a); },
         {{bo}, {{kP1, kBo, kBefore}}}},
        {"clearing a passage removes its assignments and prunes",
         {{{kAna, std::nullopt, {"d"}}, unnamedOne}, {{kP1, kBo, kBefore}, {kP2, kAna, kBefore}, {kP1, kBo, kAt}}},
         [&](auto& p, auto& a) { edit::clearAssignment(kP1, p, a); },
         {{{kAna, std::nullopt, {"d"}}}, {{kP2, kAna, kBefore}}}},
        {"clearing a set",
         {{ana}, {{kP1, kAna, kBefore}, {kP2, kAna, kBefore}, {kP3, kAna, kBefore}}},
         [&](auto& p, auto& a) {
             edit::clearAssignments(edit::PassageSet{kP1, kP3}, p, a);
         },
         {{ana}, {{kP2, kAna, kBefore}}}},
        {"clearing an empty set still prunes",
         {{ana, {kBo, " ", {"c"}}}, {{kP1, kAna, kBefore}}},
         [&](auto& p, auto& a) { edit::clearAssignments(edit::PassageSet{}, p, a); },
         {{ana}, {{kP1, kAna, kBefore}}}},
        {"pruning keeps assignments of existing passages",
         {{ana, unnamedOne}, {{kP1, kBo, kBefore}, {kP2, kAna, kBefore}, {kP3, numbered(0xEE), kBefore}}},
         [&](auto& p, auto& a) {
             // kP2 is not among the existing passages, so its assignment goes. unnamedOne survives
             // through kP1 alone. The assignment to 0xEE stays although nobody is stored under it:
             // assignments are checked by passage, not by speaker.
             edit::prune(edit::PassageSet{kP1, kP3}, p, a);
         },
         {{ana, unnamedOne}, {{kP1, kBo, kBefore}, {kP3, numbered(0xEE), kBefore}}}},
        {"pruning against no passages",
         {{ana, unnamedOne, {numbered(0xC3), "Cy", {}}}, {{kP1, kBo, kBefore}, {kP2, kAna, kBefore}}},
         [&](auto& p, auto& a) { edit::prune(edit::PassageSet{}, p, a); },
         {{ana, {numbered(0xC3), "Cy", {}}}, {}}},
    };
    for (const Case& c : cases) {
        // The edit works on a copy, because `before` is needed afterwards to tell new identifiers
        // from known ones.
        Lists lists = c.before;
        c.run(lists.people, lists.assignments);
        EXPECT_EQ(withPlaceholders(lists, c.before), c.after) << c.name;
    }
}

TEST(SpeakerRosterEditTest, NewStoredSpeakersGetFreshRandomIdentifiers) {
    edit::People people;
    edit::Assignments assignments;
    edit::assignToNewSpeaker(kP1, "Cy", kAt, people, assignments);
    // The same name again does not reuse the first speaker: each call stores a new one.
    edit::assignToNewSpeaker(kP2, "Cy", kAt, people, assignments);
    ASSERT_EQ(people.size(), 2u);
    EXPECT_NE(people[0].id, people[1].id);
    EXPECT_EQ(people[0].id.version(), 4);
}

// An edit as the roster shows it: renaming the speaker a passage was attributed to and moving
// a passage changes what the rebuilt roster says.
TEST(SpeakerRosterEditTest, RebuiltRosterFollowsTheEdits) {
    test::RosterInputs inputs;
    const UUID first = inputs.passage(test::kSystem, 0, 10);
    const UUID second = inputs.passage(test::kSystem, 10, 20);
    // Each voice covers its passage completely, so both attributions are certain. An uncertain one
    // would have no `speakerID()` for the edits below to look up.
    inputs.turns(test::kSystem, {{"S1", 0, 10}, {"S2", 10, 20}});
    const SpeakerRoster before = inputs.build();
    edit::rename(*before.speaker(before.attribution(first)->speakerID()), "Dana", inputs.people, inputs.assignments);
    // The target has to come from a roster built after the rename, since Dana's record exists in
    // `inputs.people` only from then on. That temporary roster lives until the call returns. The
    // source may come from the older roster, because the rename did not touch the second voice.
    edit::merge(*before.speaker(before.attribution(second)->speakerID()),
                *inputs.build().speaker(personKey(inputs.people[0].id)), inputs.people, inputs.assignments);
    const SpeakerRoster after = inputs.build();
    EXPECT_EQ(after.name(first), "Dana");
    EXPECT_EQ(after.name(second), "Dana");
    // The merge gave the second voice to Dana without writing an assignment, so both passages
    // follow her through the voices she owns.
    ASSERT_EQ(after.speakers().size(), 1u);
    EXPECT_EQ(after.speakers()[0].passageCount, 2);
}

}  // namespace
}  // namespace nolt
