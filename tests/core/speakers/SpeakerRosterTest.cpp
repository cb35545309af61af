// Attribution of passages: the precedence of manual choices, the own microphone, diarization
// and recording tracks; the uncertainty thresholds at their exact bounds; default labels,
// voice numbers, ownership of voices by stored speakers, counts and roster order.
#include "SpeakersTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace nolt {
namespace {

using test::kDesk;
using test::kImported;
using test::kMicrophone;
using test::kPhone;
using test::kSystem;
using test::numbered;
using test::personKey;
using test::RosterInputs;
using test::voiceOf;
using Uncertainty = SpeakerRoster::Uncertainty;

// Comparisons with this are false, so a turn bound that is not a number needs its own handling to
// count for nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const UUID kAnaID = numbered(0xC1);
const UUID kBoID = numbered(0xC2);

// What one passage's attribution comes to: the speaker's key (certain) or the likely one
// (uncertain), the reason, and the label shown.
struct Outcome {
    std::string key;
    std::optional<Uncertainty> uncertainty;
    std::string label;
    bool isManual = false;
};

// Reduces an attribution to plain values and checks on the way that exactly one of the two
// identifiers is set: `speakerID()` when certain, `likelySpeakerID()` when uncertain.
Outcome outcomeOf(const SpeakerRoster& roster, const UUID& passage) {
    const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage);
    if (!attribution) {
        // Reports the failure without leaving the test; the fatal assertions of GoogleTest cannot
        // be used in a function that returns a value.
        ADD_FAILURE() << "no attribution";
        return {};
    }
    EXPECT_EQ(attribution->speakerID().has_value(), !attribution->isUncertain());
    EXPECT_EQ(attribution->likelySpeakerID().has_value(), attribution->isUncertain());
    // The texts are copied into strings because callers pass a temporary roster, which is gone by
    // the time they compare the outcome.
    return {std::string(attribution->speakerID().value_or(attribution->likelySpeakerID().value_or(""))),
            attribution->uncertainty(), std::string(attribution->label()), attribution->isManual()};
}

void expectOutcome(const Outcome& actual, const Outcome& expected, const std::string& name) {
    EXPECT_EQ(actual.key, expected.key) << name;
    EXPECT_EQ(actual.uncertainty, expected.uncertainty) << name;
    EXPECT_EQ(actual.label, expected.label) << name;
    EXPECT_EQ(actual.isManual, expected.isManual) << name;
}

TEST(SpeakerRosterTest, AttributionPrecedence) {
    const std::vector<SpeakerRoster::Turn> oneVoice = {{"S1", 0, 10}};
    // S2 speaks outside the passage from 0 to 10, so the passage is still clearly S1's. What
    // differs from `oneVoice` is the number of voices in the recording, which decides whether a
    // labelled track is split.
    const std::vector<SpeakerRoster::Turn> twoVoices = {{"S1", 0, 10}, {"S2", 20, 30}};
    struct Case {
        std::string name;
        UUID recording;
        std::vector<SpeakerRoster::Turn> turns;  // none: no analysis
        bool mixed = false;
        std::vector<MeetingSpeaker> people;
        std::vector<SpeakerAssignment> assignments;
        double end = 10;
        Outcome expected;
    };
    // The table needs this identifier before any inputs exist. It must be the one that the first
    // `passage` call of fresh inputs returns, which the loop asserts.
    const UUID passage = numbered(1);
    // A manual choice comes first, provided its speaker is still stored. Next, an unmixed
    // microphone is the user whatever diarization says. Otherwise diarized turns decide, except
    // that a labelled track with a single voice keeps its track. Without turns the track itself is
    // the speaker, and just the mixed microphone is uncertain then. A stored speaker replaces a
    // voice or track whose key it lists, compared exactly, so `a2` does not match `A2`. When no
    // turn fits, the track's key remains as the likely speaker.
    const std::vector<Case> cases = {
        {"own microphone ignores diarization", kMicrophone, oneVoice, false, {}, {}, 10, {"you", {}, "You"}},
        {"mixed microphone without diarization",
         kMicrophone,
         {},
         true,
         {},
         {},
         10,
         {"room", Uncertainty::noClearVoice, "Speaker uncertain"}},
        {"mixed microphone with diarization",
         kMicrophone,
         oneVoice,
         true,
         {},
         {},
         10,
         {voiceOf(kMicrophone, "S1"), {}, "Speaker 1"}},
        {"system audio without diarization", kSystem, {}, false, {}, {}, 10, {"others", {}, "Them"}},
        {"system audio with diarization",
         kSystem,
         oneVoice,
         false,
         {},
         {},
         10,
         {voiceOf(kSystem, "S1"), {}, "Speaker 1"}},
        {"labelled track without diarization", kDesk, {}, false, {}, {}, 10, {"track:desk mic", {}, "Desk Mic"}},
        {"labelled track with one voice", kDesk, oneVoice, false, {}, {}, 10, {"track:desk mic", {}, "Desk Mic"}},
        {"labelled track with two voices",
         kDesk,
         twoVoices,
         false,
         {},
         {},
         10,
         {voiceOf(kDesk, "S1"), {}, "Speaker 1"}},
        {"unlabelled import", kImported, {}, false, {}, {}, 10, {"imported", {}, "Imported audio"}},
        {"unknown source", kPhone, {}, false, {}, {}, 10, {"source:phone", {}, "Phone"}},
        {"manual choice beats the own microphone",
         kMicrophone,
         {},
         false,
         {{kAnaID, "Ana", {}}},
         {{passage, kAnaID, std::nullopt}},
         10,
         {personKey(kAnaID), {}, "Ana", true}},
        {"manual choice beats an uncertain voice",
         kMicrophone,
         {},
         true,
         {{kAnaID, std::nullopt, {}}},
         {{passage, kAnaID, Timestamp(1)}},
         10,
         {personKey(kAnaID), {}, "Another speaker", true}},
        {"manual choice of a missing speaker is ignored",
         kSystem,
         {},
         false,
         {{kAnaID, "Ana", {}}},
         {{passage, kBoID, std::nullopt}},
         10,
         {"others", {}, "Them"}},
        {"stored speaker owning the voice",
         kSystem,
         oneVoice,
         false,
         {{kBoID, " Bo ", {voiceOf(kSystem, "S1")}}},
         {},
         10,
         {personKey(kBoID), {}, "Bo"}},
        {"stored speaker owning the track",
         kSystem,
         {},
         false,
         {{kBoID, "Bo", {"others"}}},
         {},
         10,
         {personKey(kBoID), {}, "Bo"}},
        {"a key with a lower-case recording id owns nothing",
         kSystem,
         oneVoice,
         false,
         {{kBoID, "Bo", {"voice:" + std::string("00000000-0000-4000-8000-0000000000a2:S1")}}},
         {},
         10,
         {voiceOf(kSystem, "S1"), {}, "Speaker 1"}},
        {"no turn within the passage",
         kSystem,
         {{"S1", 20, 30}},
         false,
         {},
         {},
         10,
         {"others", Uncertainty::noClearVoice, "Speaker uncertain"}},
        {"zero-length passage with diarization",
         kSystem,
         oneVoice,
         false,
         {},
         {},
         0,
         {"others", Uncertainty::noClearVoice, "Speaker uncertain"}},
        {"zero-length passage without diarization", kSystem, {}, false, {}, {}, 0, {"others", {}, "Them"}},
        {"inverted passage on the room microphone",
         kMicrophone,
         oneVoice,
         true,
         {},
         {},
         -1,
         {"room", Uncertainty::noClearVoice, "Speaker uncertain"}},
    };
    for (const Case& c : cases) {
        RosterInputs inputs;
        inputs.microphoneIsMixed = c.mixed;
        inputs.people = c.people;
        inputs.assignments = c.assignments;
        ASSERT_EQ(inputs.passage(c.recording, 0, c.end), passage);
        // No turns here means that the recording has no analysis at all, which differs from an
        // analysis without a turn in the passage: the first gives "Them", the second an uncertain
        // speaker.
        if (!c.turns.empty()) {
            inputs.turns(c.recording, c.turns);
        }
        expectOutcome(outcomeOf(inputs.build(), passage), c.expected, c.name);
    }
}

// The checks run in a fixed order. No clear voice: the top voice covers less than 3/4 of the
// passage or less than twice the runner-up. Overlap: the runner-up reaches both 0.3 s and a fifth
// of the passage. Short: the top voice has less than 1 s. With 0.9 s against 0.3 s in a 1 s
// passage, overlap is reported although the top voice is short as well; with 0.29 s it becomes a
// short turn.
TEST(SpeakerRosterTest, UncertaintyThresholds) {
    struct Case {
        std::string name;
        double end;
        std::vector<SpeakerRoster::Turn> turns;
        std::string voice;
        std::optional<Uncertainty> uncertainty;
    };
    // A's turns 0 to 6 and 5 to 9 count as 9 s, not 10. B's 2 s of 10 are exactly a fifth and
    // overlap; 1.99 s are not. The 0.3 s turn starts at 0 because a subtraction could miss the
    // bound: 2.3 - 2 is slightly below 0.3 in a double. In the tie, "S10" sorts before "S2" as
    // text. In the last case A began long before B's turns, so a search by start time alone would
    // miss it, and B's 0.5 s are too small a share to overlap.
    const std::vector<Case> cases = {
        {"union, not sum", 10, {{"A", 0, 6}, {"A", 5, 9}, {"B", 9, 10}}, "A", {}},
        {"coverage of exactly three quarters is clear", 4, {{"A", 0, 3}}, "A", {}},
        {"coverage below three quarters", 4, {{"A", 0, 2.9}}, "A", Uncertainty::noClearVoice},
        {"top below twice the runner-up", 10, {{"A", 0, 8}, {"B", 0, 4.5}}, "A", Uncertainty::noClearVoice},
        {"top of exactly twice the runner-up overlaps",
         10,
         {{"A", 0, 8}, {"B", 0, 4}},
         "A",
         Uncertainty::overlappingVoices},
        {"runner-up of exactly a fifth overlaps", 10, {{"A", 0, 8}, {"B", 8, 10}}, "A", Uncertainty::overlappingVoices},
        {"runner-up just under a fifth", 10, {{"A", 0, 8}, {"B", 8.01, 10}}, "A", {}},
        {"runner-up of exactly 0.3 s overlaps", 1, {{"A", 0, 0.9}, {"B", 0, 0.3}}, "A", Uncertainty::overlappingVoices},
        {"runner-up just under 0.3 s", 1, {{"A", 0, 0.9}, {"B", 0, 0.29}}, "A", Uncertainty::shortTurn},
        {"a single short voice", 1, {{"A", 0, 0.8}}, "A", Uncertainty::shortTurn},
        {"a top voice of exactly one second is not short", 1.2, {{"A", 0, 1}}, "A", {}},
        {"a top voice just under one second", 1.2, {{"A", 0, 0.99}}, "A", Uncertainty::shortTurn},
        {"equal coverage, the first id in text order",
         10,
         {{"S2", 0, 5}, {"S10", 5, 10}},
         "S10",
         Uncertainty::noClearVoice},
        {"turns clipped to the passage", 10, {{"A", -5, 20}, {"B", 10, 12}}, "A", {}},
        {"empty, inverted and outside turns count for nothing",
         10,
         {{"B", 3, 3}, {"B", 9, 1}, {"B", 10, 40}, {"A", 0, 10}},
         "A",
         {}},
        {"turns with a bound that is not a number count for nothing",
         10,
         {{"B", kNaN, 5}, {"B", 0, kNaN}, {"A", 0, 10}},
         "A",
         {}},
        {"a long turn that began before later short ones still counts",
         10,
         {{"A", -100, 100}, {"B", -50, -49}, {"B", -20, -19}, {"B", 9.5, 10}},
         "A",
         {}},
    };
    for (const Case& c : cases) {
        RosterInputs inputs;
        const UUID passage = inputs.passage(kSystem, 0, c.end);
        inputs.turns(kSystem, c.turns);
        const Outcome outcome = outcomeOf(inputs.build(), passage);
        // The likely voice is checked for uncertain passages as well, so a case fails if the
        // reason is right but the voice is not.
        EXPECT_EQ(outcome.key, voiceOf(kSystem, c.voice)) << c.name;
        EXPECT_EQ(outcome.uncertainty, c.uncertainty) << c.name;
    }
}

TEST(SpeakerRosterTest, UncertaintiesExplainThemselves) {
    const std::vector<std::tuple<Uncertainty, std::string_view, std::string_view>> cases = {
        {Uncertainty::noClearVoice, "noClearVoice", "No single voice covers most of this passage."},
        {Uncertainty::overlappingVoices, "overlappingVoices", "Voices overlap in this passage."},
        {Uncertainty::shortTurn, "shortTurn", "The matching voice turn is very short."},
    };
    for (const auto& [uncertainty, raw, explanation] : cases) {
        EXPECT_EQ(SpeakerRoster::rawValue(uncertainty), raw);
        EXPECT_EQ(SpeakerRoster::explanation(uncertainty), explanation);
    }
}

TEST(SpeakerRosterTest, DefaultLabels) {
    struct Case {
        std::string name;
        UUID recording;
        bool mixed;
        std::optional<std::string> yourName;
        std::string key;
        std::string label;
        bool isNamed;
    };
    // The user's name is trimmed and counts as naming the speaker, while a blank one falls back to
    // "You". It is not used for a mixed microphone, where several people may speak. A typed track
    // label counts as a name too, although no stored speaker stands behind it; the generic labels
    // do not.
    const std::vector<Case> cases = {
        {"own microphone without a user name", kMicrophone, false, std::nullopt, "you", "You", false},
        {"own microphone with a user name", kMicrophone, false, " Dana Lee\n", "you", "Dana Lee", true},
        {"blank user name", kMicrophone, false, "  ", "you", "You", false},
        {"room microphone", kMicrophone, true, "Dana", "room", "Unassigned voice", false},
        {"call audio", kSystem, false, "Dana", "others", "Them", false},
        {"unlabelled import", kImported, false, std::nullopt, "imported", "Imported audio", false},
        {"labelled track, as typed", kDesk, false, std::nullopt, "track:desk mic", "Desk Mic", true},
        {"unknown source", kPhone, false, std::nullopt, "source:phone", "Phone", false},
    };
    for (const Case& c : cases) {
        RosterInputs inputs;
        inputs.microphoneIsMixed = c.mixed;
        inputs.yourName = c.yourName;
        inputs.passage(c.recording, 0, 5);
        const SpeakerRoster roster = inputs.build();
        ASSERT_EQ(roster.speakers().size(), 1u) << c.name;
        const SpeakerRoster::Speaker& speaker = roster.speakers().front();
        EXPECT_EQ(speaker.id, c.key) << c.name;
        EXPECT_EQ(speaker.name, c.label) << c.name;
        EXPECT_EQ(speaker.defaultLabel, c.label) << c.name;
        EXPECT_EQ(speaker.isNamed, c.isNamed) << c.name;
        EXPECT_FALSE(speaker.personID) << c.name;
        EXPECT_EQ(speaker.voices, std::vector<std::string>{c.key}) << c.name;
    }

    RosterInputs sources;
    sources.tracks.push_back({numbered(0xA6), "field recorder", std::nullopt});
    // The passage spells its source differently from the track above. The key takes the passage's
    // text unchanged, and the label capitalises each word and lowers the rest: "field  RECORDER"
    // becomes "Field  Recorder", with both spaces kept.
    sources.passages.push_back({numbered(1), numbered(0xA6), "field  RECORDER", 0, 1});
    // Neither speaker has a usable name, and Ana's one voice does not occur in this meeting. The
    // assignments below are what brings them into the roster, since unnamed stored speakers
    // without passages are not listed.
    sources.people = {{kAnaID, std::nullopt, {"track:gone"}}, {kBoID, " ", {}}};
    sources.assignments = {{numbered(2), kAnaID, std::nullopt}, {numbered(3), kBoID, std::nullopt}};
    sources.passages.push_back({numbered(2), kSystem, "system", 0, 1});
    sources.passages.push_back({numbered(3), kSystem, "system", 0, 1});
    const SpeakerRoster roster = sources.build();
    EXPECT_EQ(roster.speaker("source:field  RECORDER")->name, "Field  Recorder");
    EXPECT_EQ(roster.speaker(personKey(kAnaID))->name, "Another speaker") << "a key no label or number names";
    EXPECT_EQ(roster.speaker(personKey(kBoID))->name, "Another speaker") << "a stored speaker without voices";
}

TEST(SpeakerRosterTest, VoicesAreNumberedByFirstAppearanceOverAllPassages) {
    RosterInputs inputs;
    inputs.passage(kSystem, 0, 10);   // S1 of the call, owned by Ana
    inputs.passage(kSystem, 10, 20);  // S2 of the call
    inputs.passage(kDesk, 0, 10);     // S1 of the desk track, decided by hand
    inputs.passage(kDesk, 10, 20);    // S1 of the desk track again
    inputs.passage(kSystem, 20, 30);  // S1 of the call again
    // Numbers follow the order of the passages in the list, not their times: the call's S1 takes
    // 1, its S2 takes 2, and the desk's S1 takes 3 although it is heard from second 0. Ana uses up
    // number 1 even though her name is shown in its place.
    inputs.turns(kSystem, {{"S1", 0, 10}, {"S2", 10, 20}, {"S1", 20, 30}});
    // S2 lies outside every passage and gets no label here. It is needed because a labelled track
    // with a single voice would stay one speaker, "Desk Mic".
    inputs.turns(kDesk, {{"S1", 0, 20}, {"S2", 40, 50}});
    inputs.people = {{kAnaID, "Ana", {voiceOf(kSystem, "S1")}}, {kBoID, "Bo", {}}};
    inputs.assignments = {{numbered(3), kBoID, std::nullopt}};
    const SpeakerRoster roster = inputs.build();

    EXPECT_EQ(roster.speaker(voiceOf(kSystem, "S2"))->name, "Speaker 2") << "the first unclaimed voice shown";
    EXPECT_EQ(roster.speaker(voiceOf(kDesk, "S1"))->name, "Speaker 3") << "the same id in another recording";
    EXPECT_EQ(roster.name(numbered(4)), "Speaker 3");
    EXPECT_EQ(roster.name(numbered(3)), "Bo");
    EXPECT_EQ(roster.name(numbered(5)), "Ana");
}

TEST(SpeakerRosterTest, StoredSpeakersClaimVoicesAndAreListedWhenNamed) {
    RosterInputs inputs;
    const UUID first = inputs.passage(kSystem, 0, 10);
    const UUID second = inputs.passage(kSystem, 10, 20);
    inputs.turns(kSystem, {{"S1", 0, 20}});
    const UUID cy = numbered(0xC3);
    const UUID dee = numbered(0xC4);
    // Ana and Bo both list S1, and the last entry repeats Ana's identifier; in both conflicts the
    // first stored speaker wins. Cy's 90 letters are cut to 80 in the roster. Dee has neither a
    // name nor a passage, so she is left out.
    inputs.people = {{kAnaID, "Ana", {voiceOf(kSystem, "S1"), "track:desk mic"}},
                     {kBoID, "  Bo\n", {voiceOf(kSystem, "S1")}},
                     {cy, std::string(90, 'c'), {}},
                     {dee, std::nullopt, {"voice:elsewhere"}},
                     {kAnaID, "Ana's twin", {}}};
    inputs.assignments = {{second, kBoID, std::nullopt}, {second, cy, std::nullopt}};
    const SpeakerRoster roster = inputs.build();

    EXPECT_EQ(roster.attribution(first)->speakerID(), personKey(kAnaID)) << "the first stored speaker owns the voice";
    EXPECT_EQ(roster.attribution(second)->speakerID(), personKey(cy)) << "the later assignment wins";
    std::vector<std::string> keys;
    for (const SpeakerRoster::Speaker& speaker : roster.speakers()) {
        keys.push_back(speaker.id);
    }
    // Speakers with passages come in order of appearance, Ana and then Cy. Bo has a name but no
    // passage left, so he follows them.
    EXPECT_EQ(keys, (std::vector<std::string>{personKey(kAnaID), personKey(cy), personKey(kBoID)}))
        << "named stored speakers without passages are listed; unnamed ones are not";

    const SpeakerRoster::Speaker& ana = *roster.speaker(personKey(kAnaID));
    // `defaultLabel` is what Ana would be called without a name, the number of her voice. Her
    // unused track stays among the voices, and the count is 1 because the second passage went to
    // Cy by hand.
    EXPECT_EQ(ana, (SpeakerRoster::Speaker{.id = personKey(kAnaID),
                                           .personID = kAnaID,
                                           .name = "Ana",
                                           .defaultLabel = "Speaker 1",
                                           .isNamed = true,
                                           .voices = {voiceOf(kSystem, "S1"), "track:desk mic"},
                                           .passageCount = 1}));
    EXPECT_EQ(roster.speaker(personKey(kBoID))->name, "Bo");
    EXPECT_EQ(roster.speaker(personKey(kBoID))->passageCount, 0);
    EXPECT_EQ(roster.speaker(personKey(cy))->name, std::string(80, 'c'));
    EXPECT_FALSE(roster.speaker(personKey(dee)));
    // An empty key finds nobody, so the `speakerID()` of an uncertain attribution can be looked up
    // without a check.
    EXPECT_FALSE(roster.speaker(std::nullopt));
}

TEST(SpeakerRosterTest, TheUserComesFirstAndCountsAddUp) {
    RosterInputs inputs;
    inputs.yourName = "Dana";
    inputs.passage(kSystem, 0, 10);
    inputs.passage(kMicrophone, 0, 10);
    const UUID repeated = inputs.passage(kSystem, 10, 20);
    inputs.passages.push_back({repeated, kMicrophone, "microphone", 10, 20});
    // S2 covers 0.5 s of the 10 s passage, which makes it the likely speaker of an uncertain
    // passage. The same passage identifier then appears again on the user's microphone.
    inputs.turns(kSystem, {{"S1", 0, 10}, {"S2", 10, 10.5}});
    const SpeakerRoster roster = inputs.build();

    ASSERT_EQ(roster.speakers().size(), 3u);
    // The user's first passage is the second in the list; the user is moved to the front
    // regardless.
    EXPECT_EQ(roster.speakers()[0].id, "you");
    EXPECT_EQ(roster.speakers()[0].name, "Dana");
    EXPECT_EQ(roster.speakers()[1].id, voiceOf(kSystem, "S1"));
    EXPECT_EQ(roster.speakers()[2].id, voiceOf(kSystem, "S2"));
    EXPECT_EQ(roster.speakers()[2].uncertainCount, 1);
    EXPECT_EQ(roster.attributions().size(), 3u);
    EXPECT_EQ(roster.attribution(repeated)->speakerID(), "you") << "a repeated passage keeps its last attribution";
    // Counts go by list entry, attributions by identifier. The user has 2 certain entries, S1 has
    // 1 and S2 has 1 uncertain, together 4, though there are three attributions. The repeated
    // passage does not take back S2's count.
    std::int64_t total = 0;
    for (const SpeakerRoster::Speaker& speaker : roster.speakers()) {
        total += speaker.passageCount + speaker.uncertainCount;
    }
    EXPECT_EQ(total, 4);
    EXPECT_FALSE(roster.attribution(numbered(99)));
}

// Speakers move when the user's come first; each passage keeps its own, and the whole list
// visits every passage once, as looking each up does.
TEST(SpeakerRosterTest, AttributionsFollowTheirSpeakersAndAreListedOnce) {
    RosterInputs inputs;
    inputs.yourName = "Dana";
    inputs.people = {{kAnaID, "Ana", {voiceOf(kSystem, "S2")}}};
    const UUID early = inputs.passage(kSystem, 0, 10);
    const UUID mine = inputs.passage(kMicrophone, 0, 10);
    const UUID unsure = inputs.passage(kSystem, 10, 10.5);
    const UUID chosen = inputs.passage(kSystem, 20, 30);
    inputs.assignments = {{chosen, kAnaID, Timestamp(1)}};
    // S2 fills the passage from 10 to 10.5 completely, but half a second is less than one, so Ana
    // is just its likely speaker. S3 fits the last passage and loses to the manual choice.
    inputs.turns(kSystem, {{"S1", 0, 10}, {"S2", 10, 10.5}, {"S3", 20, 30}});
    const SpeakerRoster roster = inputs.build();

    ASSERT_EQ(roster.speakers()[0].id, "you");
    expectOutcome(outcomeOf(roster, early), {voiceOf(kSystem, "S1"), std::nullopt, "Speaker 1"}, "early voice");
    expectOutcome(outcomeOf(roster, mine), {"you", std::nullopt, "Dana"}, "the user");
    // The likely speaker is known, yet the label shown is the general uncertain one and not "Ana".
    expectOutcome(outcomeOf(roster, unsure),
                  {personKey(kAnaID), Uncertainty::shortTurn, std::string(SpeakerRoster::uncertainLabel)}, "short");
    expectOutcome(outcomeOf(roster, chosen), {personKey(kAnaID), std::nullopt, "Ana", true}, "manual");

    std::vector<UUID> listed;
    for (const SpeakerRoster::Attribution attribution : roster.attributions()) {
        listed.push_back(attribution.passageID());
        const std::optional<SpeakerRoster::Attribution> found = roster.attribution(attribution.passageID());
        ASSERT_TRUE(found);
        EXPECT_EQ(attribution.speakerID(), found->speakerID());
        EXPECT_EQ(attribution.likelySpeakerID(), found->likelySpeakerID());
        EXPECT_EQ(attribution.uncertainty(), found->uncertainty());
        EXPECT_EQ(attribution.isManual(), found->isManual());
        EXPECT_EQ(attribution.label(), found->label());
    }
    // The listing order is not part of the test. Identifiers are handed out in rising order, so
    // the sorted list equals the order of creation, and a passage listed twice or left out would
    // show.
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<UUID>{early, mine, unsure, chosen}));
    EXPECT_EQ(roster.attributions().size(), 4u);
}

TEST(SpeakerRosterTest, RoomMicrophoneWithoutDiarizationIsUncertainThroughout) {
    RosterInputs inputs;
    inputs.microphoneIsMixed = true;
    for (int i = 0; i < 3; ++i) {
        inputs.passage(kMicrophone, i * 10, i * 10 + 10);
    }
    const SpeakerRoster roster = inputs.build();
    ASSERT_EQ(roster.speakers().size(), 1u);
    EXPECT_EQ(roster.speakers()[0].name, "Unassigned voice");
    EXPECT_EQ(roster.speakers()[0].passageCount, 0);
    // The uncertain passages still belong to a speaker entry, the room itself, but they count
    // apart from the certain ones.
    EXPECT_EQ(roster.speakers()[0].uncertainCount, 3);
    EXPECT_TRUE(roster.namedSpeakers().empty());
}

TEST(SpeakerRosterTest, UnnamedStoredSpeakerOfTheUserIsNamedByTheUserName) {
    for (const std::optional<std::string>& yourName :
         {std::optional<std::string>("Dana"), std::optional<std::string>()}) {
        RosterInputs inputs;
        inputs.yourName = yourName;
        // The passage is call audio, so it reaches this speaker through "others". Listing "you" as
        // well is what makes the speaker the user and lets the user's name stand in for the
        // missing stored one.
        inputs.people = {{kAnaID, std::nullopt, {"you", "others"}}};
        inputs.passage(kSystem, 0, 1);
        const SpeakerRoster roster = inputs.build();
        ASSERT_EQ(roster.speakers().size(), 1u);
        const SpeakerRoster::Speaker& speaker = roster.speakers()[0];
        EXPECT_TRUE(speaker.isYou);
        EXPECT_EQ(speaker.isNamed, yourName.has_value());
        EXPECT_EQ(speaker.name, yourName.value_or("You"));
        EXPECT_EQ(speaker.defaultLabel, speaker.name);
    }
}

TEST(SpeakerRosterTest, DistinctNamesLeaveOutTheGenericTracks) {
    RosterInputs inputs;
    inputs.microphoneIsMixed = true;
    const UUID room = inputs.passage(kMicrophone, 0, 10);
    const UUID call = inputs.passage(kSystem, 0, 10);
    const UUID imported = inputs.passage(kImported, 0, 10);
    const UUID desk = inputs.passage(kDesk, 0, 10);
    const UUID voice = inputs.passage(kPhone, 0, 10);
    const UUID uncertain = inputs.passage(kPhone, 10, 11);
    const UUID stored = inputs.passage(kPhone, 20, 30);
    // S1 covers 0.2 s of the passage from 10 to 11, far below three quarters, so that passage has
    // no name at all. S2 belongs to Ana, who has no name and is therefore shown by its number.
    inputs.turns(kPhone, {{"S1", 0, 10}, {"S1", 10, 10.2}, {"S2", 20, 30}});
    inputs.people = {{kAnaID, std::nullopt, {voiceOf(kPhone, "S2")}}};
    // Without this choice the mixed microphone would be uncertain, as it has no analysis. With it,
    // the passage shows Ana's default label, which comes from her voice in another recording.
    inputs.assignments = {{room, kAnaID, std::nullopt}};
    struct Case {
        std::string name;
        UUID passage;
        std::optional<std::string> distinct;
        std::optional<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"a stored speaker, even unnamed", room, "Speaker 2", "Speaker 2"},
        {"unnamed call audio", call, std::nullopt, "Them"},
        {"unnamed import", imported, std::nullopt, "Imported audio"},
        {"labelled track", desk, "Desk Mic", "Desk Mic"},
        {"unnamed detected voice", voice, "Speaker 1", "Speaker 1"},
        {"uncertain passage", uncertain, std::nullopt, std::nullopt},
        {"unknown passage", numbered(99), std::nullopt, std::nullopt},
    };
    const SpeakerRoster roster = inputs.build();
    for (const Case& c : cases) {
        EXPECT_EQ(roster.distinctName(c.passage), c.distinct) << c.name;
        EXPECT_EQ(roster.name(c.passage), c.shown) << c.name;
    }
    EXPECT_EQ(roster.distinctName(stored), "Speaker 2");

    RosterInputs own;
    const UUID mine = own.passage(kMicrophone, 0, 1);
    EXPECT_EQ(own.build().distinctName(mine), std::nullopt) << "the unnamed user";
    // A roster already built would not see this change, so the name takes effect with the next
    // `build`.
    own.yourName = "Dana";
    EXPECT_EQ(own.build().distinctName(mine), "Dana");
}

TEST(SpeakerRosterTest, TrackNames) {
    const std::vector<MeetingSpeaker> people = {{kAnaID, "  Ana ", {"others", "you"}},
                                                {kBoID, "Bo", {"room", "others"}}};
    // Ana's name is blank, and she is the first to list "others". The search stops at her, so the
    // call audio is "Them" and not "Bo".
    const std::vector<MeetingSpeaker> unnamed = {{kAnaID, " ", {"others", "you", "room"}}, {kBoID, "Bo", {"others"}}};
    struct Case {
        std::string source;
        bool mixed;
        const std::vector<MeetingSpeaker>* people;
        std::optional<std::string> yourName;
        std::string name;
    };
    const std::vector<MeetingSpeaker> none;
    // A stored owner's name goes before the user's own: with "Dana" given, the microphone is still
    // "Ana". Mixing switches the microphone from "you" to "room", which leads to Bo, and has no
    // effect on other sources. Imported audio is looked up as "others" and falls back to "Them",
    // while the roster's own label for it is "Imported audio".
    const std::vector<Case> cases = {
        {"microphone", false, &none, std::nullopt, "You"},
        {"microphone", false, &none, " Dana ", "Dana"},
        {"microphone", true, &none, "Dana", "Unassigned voice"},
        {"system", false, &none, "Dana", "Them"},
        {"imported", false, &none, std::nullopt, "Them"},
        {"phone", true, &none, std::nullopt, "Them"},
        {"imported", false, &people, std::nullopt, "Ana"},
        {"microphone", false, &people, "Dana", "Ana"},
        {"microphone", true, &people, std::nullopt, "Bo"},
        {"system", false, &unnamed, std::nullopt, "Them"},
        {"microphone", false, &unnamed, std::nullopt, "You"},
        {"microphone", true, &unnamed, std::nullopt, "Unassigned voice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeakerRoster::trackName(c.source, *c.people, c.yourName, c.mixed), c.name)
            << c.source << (c.mixed ? " mixed" : "");
    }
}

TEST(SpeakerRosterTest, CleanedNames) {
    // Trimming comes before the cut and is not repeated: 79 letters, two spaces and "b" are cut
    // after the first space, which then stays at the end. The line separator U+2028 counts as
    // whitespace. In the last case two emoji joined by U+200D form one character, the 80th, so
    // they are kept whole and the "z" is cut.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {" \u2028\t\n", std::nullopt},
        {"\n Ana Lee \r\n", "Ana Lee"},
        {std::string(81, 'a'), std::string(80, 'a')},
        {std::string(79, 'a') + "  b", std::string(79, 'a') + " "},
        {std::string(79, 'a') + "\U0001F469\u200D\U0001F4BBz", std::string(79, 'a') + "\U0001F469\u200D\U0001F4BB"},
    };
    for (const auto& [text, cleaned] : cases) {
        EXPECT_EQ(MeetingSpeaker::cleaned(text), cleaned) << text.value_or("(none)");
    }
}

}  // namespace
}  // namespace nolt
