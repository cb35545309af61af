/*
 * Decides who spoke each passage and turns that into a compact, searchable table. Builder first
 * indexes tracks, analyses and stored people, then walks the passages twice: once to pick and
 * number the automatic voice of each, once to create speakers and pack each attribution into one
 * integer. A closing step moves the user's speakers to the front, rewrites the packed positions to
 * match, and sorts the passages by id. The roster's query methods only read those tables, finding
 * a passage by binary search and its speaker by position. The order of the steps matters, because
 * labels depend on the voice numbers and packed values depend on the final speaker order.
 */
#include "core/speakers/SpeakerRoster.h"

#include "core/speakers/SpeakerVoice.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace nolt {

namespace {

// Labels for keys that no stored name covers. They are display text only; lookups compare the
// SpeakerVoice keys instead.
constexpr std::string_view kYou = "You";
constexpr std::string_view kRoom = "Unassigned voice";
constexpr std::string_view kThem = "Them";
constexpr std::string_view kImportedAudio = "Imported audio";
constexpr std::string_view kAnotherSpeaker = "Another speaker";

// Source texts are matched exactly, case included. A passage with any other text takes its
// recording's label key or, without a label, a "source:" key.
constexpr std::string_view kMicrophone = "microphone";
constexpr std::string_view kSystem = "system";
constexpr std::string_view kImported = "imported";

// Below this share of the passage the top voice is no clear voice (strict).
constexpr double kClearShare = 0.75;
// The top voice must cover at least this many times the runner-up (strict).
constexpr double kLeadFactor = 2.0;
// A runner-up of at least the larger of these overlaps (inclusive).
constexpr double kOverlapSeconds = 0.3;
// The two overlap limits meet at a passage of 1.5 seconds: below that the fixed 0.3 seconds
// applies, above it the share does, so a 10-second passage needs a runner-up of 2 seconds.
constexpr double kOverlapShare = 0.2;
// A top voice below this many seconds is a short turn (strict).
constexpr double kShortTurnSeconds = 1.0;

bool contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::string_view SpeakerRoster::rawValue(Uncertainty uncertainty) {
    switch (uncertainty) {
        case Uncertainty::noClearVoice: return "noClearVoice";
        case Uncertainty::overlappingVoices: return "overlappingVoices";
        case Uncertainty::shortTurn: return "shortTurn";
    }
    // Reached only by a value outside the enumerators, for instance one cast from a bad number.
    // The switch has no default, so a compiler can warn when a new case is left out.
    return {};
}

std::string_view SpeakerRoster::explanation(Uncertainty uncertainty) {
    switch (uncertainty) {
        case Uncertainty::noClearVoice: return "No single voice covers most of this passage.";
        case Uncertainty::overlappingVoices: return "Voices overlap in this passage.";
        case Uncertainty::shortTurn: return "The matching voice turn is very short.";
    }
    return {};
}

std::string SpeakerRoster::trackName(std::string_view source, std::span<const MeetingSpeaker> people,
                                     std::optional<std::string_view> yourName, bool microphoneIsMixed) {
    const bool microphone = source == kMicrophone;
    const std::string_view key =
        microphone ? (microphoneIsMixed ? SpeakerVoice::room : SpeakerVoice::you) : SpeakerVoice::others;
    // Only the first person listing the key is consulted. If that person's name cleans to nothing,
    // the generic name follows, even when a later person lists the same key and has a name.
    const auto holder = std::find_if(people.begin(), people.end(),
                                     [&](const MeetingSpeaker& person) { return contains(person.voices, key); });
    if (holder != people.end()) {
        if (std::optional<std::string> name = MeetingSpeaker::cleaned(holder->name)) {
            return *name;
        }
    }
    if (!microphone) {
        return std::string(kThem);
    }
    if (microphoneIsMixed) {
        return std::string(kRoom);
    }
    return MeetingSpeaker::cleaned(yourName).value_or(std::string(kYou));
}

// --- Building ------------------------------------------------------------------------------

// One construction: the indexed inputs, the voice of each passage, and the speakers as they
// are created.
class SpeakerRoster::Builder {
public:
    // Keeps views of the callers' inputs rather than copies, so the inputs must outlive the
    // builder. The roster must still be empty, since speakers are appended to it and their
    // positions are used as indices from 0.
    Builder(SpeakerRoster& roster, std::span<const Track> tracks, std::span<const Analysis> analyses,
            std::span<const MeetingSpeaker> people, std::optional<std::string_view> yourName, bool microphoneIsMixed)
        : roster_(roster), people_(people), yourName_(MeetingSpeaker::cleaned(yourName)),
          microphoneIsMixed_(microphoneIsMixed) {
        indexTracks(tracks);
        indexAnalyses(analyses);
        indexPeople();
    }

    void build(std::span<const Passage> passages, std::span<const SpeakerAssignment> assignments);

private:
    // An analysis laid out for many passages: voices numbered in order of first appearance,
    // and the turns sorted by start with the running maximum of their ends, so that a passage
    // visits only the turns that can reach into it. Turns with a NaN bound, which cover
    // nothing, are left out.
    struct IndexedAnalysis {
        // voiceIDs and voiceKeys run in parallel, indexed by voice number. The five lists after
        // them also run in parallel, one entry for each turn kept, in order of start.
        std::vector<std::string> voiceIDs;
        std::vector<std::string> voiceKeys;
        std::vector<double> starts;
        std::vector<double> ends;
        std::vector<double> reach;  // the latest end among the turns up to this one
        std::vector<std::uint32_t> voices;
        std::vector<std::uint32_t> order;  // the turn's position in the analysis
    };

    // One turn cut down to the passage being examined. `voice` is a number into the analysis's
    // voiceIDs, and `order` settles equal starts so that sorting has a fixed result.
    struct Span {
        std::uint32_t voice;
        double start;
        double end;
        std::uint32_t order;
    };

    // A passage's voice key, viewing text the builder holds, and its uncertainty.
    struct Voice {
        std::string_view key;
        std::optional<Uncertainty> uncertainty;
    };

    void indexTracks(std::span<const Track> tracks);
    void indexAnalyses(std::span<const Analysis> analyses);
    void indexPeople();

    Voice voice(const Passage& passage);
    std::string_view trackKey(const Passage& passage, const std::optional<std::string>& labelKey);
    std::string defaultLabel(std::string_view key) const;

    std::size_t speakerOfPerson(std::size_t person);
    std::size_t speakerOfVoice(std::string_view key);
    std::size_t append(Speaker speaker);
    void finish(std::span<const Passage> passages, std::vector<std::uint32_t>& packed);

    SpeakerRoster& roster_;
    std::span<const MeetingSpeaker> people_;
    std::optional<std::string> yourName_;
    bool microphoneIsMixed_;

    // The maps below hold their texts in nodes, which never move, so views of them (and of
    // the callers' inputs) stay valid while the builder lives.

    // Per recording: the key of its cleaned label ("track:..."), or none.
    std::unordered_map<UUID, std::optional<std::string>> trackLabelKeys_;
    // "track:" key of a cleaned label to that label as typed; the first track wins.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> trackLabels_;
    // Source text to its "source:" key.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> sourceKeys_;
    std::unordered_map<UUID, IndexedAnalysis> analyses_;
    // Stored speaker id to its first position in people_.
    std::unordered_map<UUID, std::size_t> personIndex_;
    // Per position in people_, its speaker's position in the creation list once made.
    std::vector<std::optional<std::size_t>> personSpeakers_;
    // Voice key to the position of the first stored speaker listing it.
    std::unordered_map<std::string_view, std::size_t> owners_;
    // Views into the voiceKeys of analyses_, which must not change once indexing is done. Numbers
    // start at 1 and run across all recordings in the order voices first win a passage, including
    // passages that a manual choice later gives to someone else.
    std::unordered_map<std::string_view, std::int64_t> voiceNumbers_;
    // Working space that voice() clears and refills for each passage, kept here so its memory is
    // reused. Nothing in it outlasts one call.
    std::vector<Span> spans_;
    std::vector<std::pair<std::uint32_t, double>> coverage_;
};

void SpeakerRoster::Builder::indexTracks(std::span<const Track> tracks) {
    for (const Track& track : tracks) {
        std::optional<std::string> label = MeetingSpeaker::cleaned(track.label);
        std::optional<std::string> key;
        if (label) {
            key = SpeakerVoice::track(*label);
            // The key is copied here because the next step moves it away, and the label is moved
            // only after the key was made from it.
            trackLabels_.emplace(*key, std::move(*label));
        }
        // A track without a label is entered too, so it holds its recording's place: a later track
        // with the same id cannot supply a label for that recording.
        trackLabelKeys_.emplace(track.id, std::move(key));
    }
}

void SpeakerRoster::Builder::indexAnalyses(std::span<const Analysis> analyses) {
    for (const Analysis& analysis : analyses) {
        // An analysis without turns does not take the recording's place, so a later one for the
        // same recording that has turns is still used.
        if (analysis.turns.empty() || analyses_.contains(analysis.audioArtifactID)) {
            continue;
        }
        IndexedAnalysis& indexed = analyses_[analysis.audioArtifactID];
        std::unordered_map<std::string_view, std::uint32_t> numbers;
        std::vector<std::uint32_t> voiceOfTurn;
        std::vector<std::uint32_t> sorted;
        voiceOfTurn.reserve(analysis.turns.size());
        for (const Turn& turn : analysis.turns) {
            // Offers the next free number, which is used only if the voice is new. Turns by A, B,
            // A give the numbers 0, 1, 0.
            const auto [found, added] =
                numbers.emplace(turn.speakerID, static_cast<std::uint32_t>(indexed.voiceIDs.size()));
            if (added) {
                indexed.voiceIDs.push_back(turn.speakerID);
                indexed.voiceKeys.push_back(SpeakerVoice::voice(analysis.audioArtifactID, turn.speakerID));
            }
            // A NaN start would break the ordering that the sort below requires. The voice of such
            // a turn has still been numbered, so it counts when voice() asks whether a recording
            // has at least two voices.
            if (!std::isnan(turn.startSeconds) && !std::isnan(turn.endSeconds)) {
                sorted.push_back(static_cast<std::uint32_t>(voiceOfTurn.size()));
            }
            // Pushed for every turn, skipped ones included, so that this list is indexed by the
            // turn's position in the analysis.
            voiceOfTurn.push_back(found->second);
        }
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
            return analysis.turns[a].startSeconds < analysis.turns[b].startSeconds;
        });
        double reach = -std::numeric_limits<double>::infinity();
        for (const std::uint32_t turn : sorted) {
            const Turn& t = analysis.turns[turn];
            // For turns 0–10, 2–4 and 5–6 the ends are 10, 4, 6 but the reach is 10, 10, 10. A
            // passage at 8–9 therefore walks back past the two short turns and still finds the
            // long one.
            reach = std::max(reach, t.endSeconds);
            indexed.starts.push_back(t.startSeconds);
            indexed.ends.push_back(t.endSeconds);
            indexed.reach.push_back(reach);
            indexed.voices.push_back(voiceOfTurn[turn]);
            indexed.order.push_back(turn);
        }
    }
}

void SpeakerRoster::Builder::indexPeople() {
    personSpeakers_.resize(people_.size());
    for (std::size_t i = 0; i < people_.size(); ++i) {
        // For a repeated id this is the position of its first occurrence, so the keys listed by a
        // later duplicate are credited to the first person as well.
        const std::size_t person = personIndex_.emplace(people_[i].id, i).first->second;
        for (const std::string& key : people_[i].voices) {
            // The map views the key text inside people_, and emplace leaves an existing entry
            // alone, which is what makes the first owner win.
            owners_.emplace(key, person);
        }
    }
}

std::string_view SpeakerRoster::Builder::trackKey(const Passage& passage, const std::optional<std::string>& labelKey) {
    // The user's own microphone never gets here, as voice() answers it earlier, so a microphone at
    // this point is a mixed one. Labels on microphone and system recordings are ignored.
    if (passage.source == kMicrophone) {
        return SpeakerVoice::room;
    }
    if (passage.source == kSystem) {
        return SpeakerVoice::others;
    }
    if (labelKey) {
        return *labelKey;
    }
    if (passage.source == kImported) {
        return SpeakerVoice::imported;
    }
    auto found = sourceKeys_.find(passage.source);
    if (found == sourceKeys_.end()) {
        // Stored once per source text, so that equal sources give a view of the same characters.
        // build() recognises keys by their address and relies on this.
        found = sourceKeys_.emplace(passage.source, std::string(SpeakerVoice::sourcePrefix) + passage.source).first;
    }
    return found->second;
}

SpeakerRoster::Builder::Voice SpeakerRoster::Builder::voice(const Passage& passage) {
    // Decided before any analysis is looked at: the user's own microphone is certain even if its
    // recording has diarization turns.
    if (passage.source == kMicrophone && !microphoneIsMixed_) {
        return {SpeakerVoice::you, std::nullopt};
    }
    const auto track = trackLabelKeys_.find(passage.audioArtifactID);
    const std::optional<std::string> noLabel;
    // Must stay a reference to the stored optional. trackKey may return a view of its text, and a
    // local copy would leave that view dangling after the return. The empty noLabel is never
    // viewed.
    const std::optional<std::string>& labelKey = track != trackLabelKeys_.end() ? track->second : noLabel;
    const std::string_view fallback = trackKey(passage, labelKey);

    const auto found = analyses_.find(passage.audioArtifactID);
    if (found == analyses_.end()) {
        // Without turns nothing tells the people in a room apart, so a mixed microphone is
        // uncertain, while any other source is taken as its track with certainty.
        const bool roomMicrophone = passage.source == kMicrophone;
        return {fallback, roomMicrophone ? std::optional(Uncertainty::noClearVoice) : std::nullopt};
    }
    const IndexedAnalysis& analysis = found->second;
    const bool labelledTrack = labelKey && passage.source != kMicrophone && passage.source != kSystem;
    // With a single detected voice the label already says who it is, so the label key is kept.
    // From two voices on, the turns decide.
    if (labelledTrack && analysis.voiceIDs.size() < 2) {
        return {fallback, std::nullopt};
    }
    const double start = passage.startSeconds;
    const double end = passage.endSeconds;
    const double duration = end - start;
    // Written as a negation so that a NaN duration is caught along with zero and negative ones.
    // The steps below need a positive length.
    if (!(duration > 0)) {
        return {fallback, Uncertainty::noClearVoice};
    }

    // Each turn that reaches into the passage, clipped to it: the turns starting before its
    // end, walked back while some earlier turn still ends after its start.
    spans_.clear();
    // The first turn starting at or after the passage's end. A turn that starts exactly at the end
    // shares no time with the passage and is left out.
    const auto firstAfter = std::lower_bound(analysis.starts.begin(), analysis.starts.end(), end);
    for (std::size_t i = static_cast<std::size_t>(firstAfter - analysis.starts.begin());
         i > 0 && analysis.reach[i - 1] > start; --i) {
        const double clippedStart = std::max(analysis.starts[i - 1], start);
        const double clippedEnd = std::min(analysis.ends[i - 1], end);
        // The walk also passes turns that ended before the passage began, since reach speaks for a
        // whole group of turns. Those come out empty or reversed here, as do turns of no length.
        if (clippedStart < clippedEnd) {
            spans_.push_back({analysis.voices[i - 1], clippedStart, clippedEnd, analysis.order[i - 1]});
        }
    }
    if (spans_.empty()) {
        return {fallback, Uncertainty::noClearVoice};
    }

    // The union of each voice's spans: overlapping turns of one voice count once.
    std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
        if (a.voice != b.voice) {
            return a.voice < b.voice;
        }
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    coverage_.clear();
    for (std::size_t i = 0; i < spans_.size();) {
        const std::uint32_t voice = spans_[i].voice;
        double covered = 0;
        double reached = start;
        for (; i < spans_.size() && spans_[i].voice == voice; ++i) {
            // Counts only the part beyond what this voice has covered so far. In a passage 0–10
            // with spans 1–4 and 3–6, the first adds 3 and the second adds 6 - 4 = 2, giving 5
            // rather than 6.
            covered += std::max(0.0, spans_[i].end - std::max(spans_[i].start, reached));
            reached = std::max(reached, spans_[i].end);
        }
        coverage_.emplace_back(voice, covered);
    }
    // Longest coverage first. Equal coverage goes to the smaller voice id, so that the winner does
    // not depend on the order of the turns.
    const auto ranksBefore = [&](const std::pair<std::uint32_t, double>& a, const std::pair<std::uint32_t, double>& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return analysis.voiceIDs[a.first] < analysis.voiceIDs[b.first];
    };
    // Only the winner and the runner-up are read below, so the rest stays unsorted.
    const std::size_t ranked = std::min<std::size_t>(2, coverage_.size());
    std::partial_sort(coverage_.begin(), coverage_.begin() + static_cast<std::ptrdiff_t>(ranked), coverage_.end(),
                      ranksBefore);

    const double top = coverage_[0].second;
    const bool several = coverage_.size() >= 2;
    const double second = several ? coverage_[1].second : 0.0;
    std::optional<Uncertainty> uncertainty;
    // The first rule that applies wins. In a 10-second passage, 8 s against 5 s is no clear voice
    // (8 < 10), 8 s against 3 s is an overlap (3 >= 2), and 8 s against 1 s is certain. A lone
    // voice covering 0.8 s of 0.9 s is a short turn.
    if (top < kClearShare * duration || (several && top < kLeadFactor * second)) {
        uncertainty = Uncertainty::noClearVoice;
    } else if (second >= std::max(kOverlapSeconds, kOverlapShare * duration)) {
        uncertainty = Uncertainty::overlappingVoices;
    } else if (top < kShortTurnSeconds) {
        uncertainty = Uncertainty::shortTurn;
    }
    // The top voice is returned even when uncertain, and it becomes the passage's likely speaker.
    return {analysis.voiceKeys[coverage_[0].first], uncertainty};
}

// Expects build() to have numbered the voices already; a voice asked about before that would get
// the last fallback instead of its number.
std::string SpeakerRoster::Builder::defaultLabel(std::string_view key) const {
    if (key == SpeakerVoice::you) {
        return yourName_.value_or(std::string(kYou));
    }
    if (key == SpeakerVoice::room) {
        return std::string(kRoom);
    }
    if (key == SpeakerVoice::others) {
        return std::string(kThem);
    }
    if (key == SpeakerVoice::imported) {
        return std::string(kImportedAudio);
    }
    if (const auto label = trackLabels_.find(key); label != trackLabels_.end()) {
        return label->second;
    }
    // Only a voice that won at least one passage has a number. A stored speaker whose first key is
    // a voice that never won one ends up as "Another speaker".
    if (const auto number = voiceNumbers_.find(key); number != voiceNumbers_.end()) {
        return fmt::format("Speaker {}", number->second);
    }
    if (key.starts_with(SpeakerVoice::sourcePrefix)) {
        return CaseMapping::capitalizedWords(key.substr(SpeakerVoice::sourcePrefix.size()));
    }
    return std::string(kAnotherSpeaker);
}

std::size_t SpeakerRoster::Builder::append(Speaker speaker) {
    const std::size_t index = roster_.speakers_.size();
    // The id must be copied into the index before the speaker is moved into the list. Callers get
    // a position, not a pointer, because growing the list may move its elements.
    roster_.speakerIndex_.emplace(speaker.id, index);
    roster_.speakers_.push_back(std::move(speaker));
    return index;
}

std::size_t SpeakerRoster::Builder::speakerOfPerson(std::size_t person) {
    // Made once per person, so that manual choices and several claimed voices all lead to the same
    // speaker.
    if (personSpeakers_[person]) {
        return *personSpeakers_[person];
    }
    const MeetingSpeaker& stored = people_[person];
    Speaker speaker;
    speaker.id = std::string(personPrefix) + stored.id.text();
    speaker.personID = stored.id;
    // Only the first listed key shapes the default label, so the order of a stored speaker's
    // voices matters.
    speaker.defaultLabel = stored.voices.empty() ? std::string(kAnotherSpeaker) : defaultLabel(stored.voices.front());
    speaker.isYou = contains(stored.voices, SpeakerVoice::you);
    if (std::optional<std::string> name = MeetingSpeaker::cleaned(stored.name)) {
        speaker.name = std::move(*name);
        speaker.isNamed = true;
    } else {
        speaker.name = speaker.defaultLabel;
        // Without a stored name the speaker still counts as named if it is the user and the user's
        // name is known, or if it lists the key of a labelled track.
        speaker.isNamed = (yourName_ && speaker.isYou) ||
                          std::any_of(stored.voices.begin(), stored.voices.end(),
                                      [&](const std::string& voice) { return trackLabels_.contains(voice); });
    }
    speaker.voices = stored.voices;
    const std::size_t index = append(std::move(speaker));
    personSpeakers_[person] = index;
    return index;
}

std::size_t SpeakerRoster::Builder::speakerOfVoice(std::string_view key) {
    // Ownership is checked first, so a key claimed by a stored speaker never gets a separate voice
    // speaker.
    if (const auto owner = owners_.find(key); owner != owners_.end()) {
        return speakerOfPerson(owner->second);
    }
    if (const auto existing = roster_.speakerIndex_.find(key); existing != roster_.speakerIndex_.end()) {
        return existing->second;
    }
    Speaker speaker;
    speaker.id = std::string(key);
    speaker.defaultLabel = defaultLabel(key);
    speaker.name = speaker.defaultLabel;
    speaker.isYou = key == SpeakerVoice::you;
    // A label such as "Speaker 2" identifies nobody, so a detected voice stays unnamed. A labelled
    // track counts as named, and so does "you" once the user's name is known.
    speaker.isNamed = speaker.isYou ? yourName_.has_value() : trackLabels_.contains(key);
    speaker.voices = {speaker.id};
    return append(std::move(speaker));
}

// Runs once per builder, as it fills the roster's lists and then hands them to finish().
void SpeakerRoster::Builder::build(std::span<const Passage> passages, std::span<const SpeakerAssignment> assignments) {
    std::unordered_map<UUID, std::size_t> manual;
    for (const SpeakerAssignment& assignment : assignments) {
        // An assignment to an unknown person is skipped before it is stored, so it does not cancel
        // an earlier valid one for the same passage.
        if (const auto person = personIndex_.find(assignment.speakerID); person != personIndex_.end()) {
            manual.insert_or_assign(assignment.segmentID, person->second);
        }
    }

    // A passage's key views one of a few texts the builder or its inputs hold, each whole: its
    // address tells the key, so each text is looked up by its characters once, not per passage.
    std::unordered_map<const char*, std::size_t> speakerOfKey;
    std::vector<Voice> voices;
    voices.reserve(passages.size());
    for (const Passage& passage : passages) {
        voices.push_back(voice(passage));
        const std::string_view key = voices.back().key;
        // In this first pass the map serves only as a set of key addresses already seen; the 0
        // stored with each has no meaning.
        if (key.starts_with(SpeakerVoice::voicePrefix) && speakerOfKey.emplace(key.data(), 0).second) {
            voiceNumbers_.emplace(key, static_cast<std::int64_t>(voiceNumbers_.size()) + 1);
        }
    }
    // Needed before the second pass: a leftover entry would look like a known key and send its
    // passages to speaker 0.
    speakerOfKey.clear();

    std::vector<std::uint32_t> packed(passages.size());
    // Starts only once every voice has its number. A stored speaker created for the first passage
    // may list a voice that wins its first passage much later, and its label needs that number.
    for (std::size_t i = 0; i < passages.size(); ++i) {
        const auto chosen = manual.find(passages[i].id);
        std::size_t index = 0;
        if (chosen != manual.end()) {
            // The automatic voice is not turned into a speaker here, so a voice whose passages
            // were all reassigned by hand adds no speaker of its own.
            index = speakerOfPerson(chosen->second);
        } else if (const auto [known, added] = speakerOfKey.try_emplace(voices[i].key.data(), 0); !added) {
            index = known->second;
        } else {
            index = known->second = speakerOfVoice(voices[i].key);
        }
        // Taken only after any speaker has been created, since appending can move the list and
        // would invalidate an earlier reference.
        Speaker& speaker = roster_.speakers_[index];
        std::uint32_t state = 0;
        // A manual choice counts as certain and drops the uncertainty found for the voice.
        if (chosen != manual.end() || !voices[i].uncertainty) {
            ++speaker.passageCount;
            state = chosen != manual.end() ? kManual : 0;
        } else {
            ++speaker.uncertainCount;
            // Shifted by one so that 0 can mean certain; the three cases become 1 to 3 and fit the
            // two uncertainty bits.
            state = static_cast<std::uint32_t>(*voices[i].uncertainty) + 1;
        }
        // Speaker 5 with a short turn gives 5 * 8 + 3 = 43.
        packed[i] = (static_cast<std::uint32_t>(index) << kStateBits) | state;
    }

    // Named people who spoke no passage are listed too, with zero counts, while unnamed ones
    // appear only if a passage led to them. The lookup by id sends a repeated person to its first
    // occurrence and always succeeds, as indexPeople entered each id.
    for (std::size_t i = 0; i < people_.size(); ++i) {
        if (MeetingSpeaker::cleaned(people_[i].name)) {
            speakerOfPerson(personIndex_.at(people_[i].id));
        }
    }
    finish(passages, packed);
}

void SpeakerRoster::Builder::finish(std::span<const Passage> passages, std::vector<std::uint32_t>& packed) {
    // The user's speakers first; each attribution follows its speaker to its new position.
    std::vector<Speaker>& speakers = roster_.speakers_;
    std::vector<std::uint32_t> order(speakers.size());
    std::iota(order.begin(), order.end(), 0);
    // `order` maps new positions to old ones, and `position` below is its inverse. Speakers A,
    // You, B give order 1, 0, 2 and position 1, 0, 2. The partition has to be stable to keep the
    // order of creation within both groups.
    std::stable_partition(order.begin(), order.end(), [&](std::uint32_t i) { return speakers[i].isYou; });
    std::vector<Speaker> ordered;
    ordered.reserve(speakers.size());
    std::vector<std::uint32_t> position(speakers.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
        ordered.push_back(std::move(speakers[order[i]]));
    }
    speakers = std::move(ordered);
    // The positions stored while speakers were created are out of date after the reordering, so
    // the index is built afresh.
    roster_.speakerIndex_.clear();
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        roster_.speakerIndex_.emplace(speakers[i].id, i);
    }
    for (std::uint32_t& attribution : packed) {
        // Replaces the speaker position and keeps the state bits: 43 (speaker 5, state 3) becomes
        // 51 when that speaker moves to position 6.
        attribution = (position[attribution >> kStateBits] << kStateBits) | (attribution & kStateMask);
    }

    // Passages by id; of a repeated id the last occurrence, which the stable sort puts last.
    std::vector<std::uint32_t> byID(passages.size());
    std::iota(byID.begin(), byID.end(), 0);
    std::stable_sort(byID.begin(), byID.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return passages[a].id < passages[b].id; });
    roster_.passageIDs_.reserve(byID.size());
    roster_.packed_.reserve(byID.size());
    for (std::size_t k = 0; k < byID.size(); ++k) {
        // Skips every entry followed by one with the same id. The ids kept are therefore unique
        // and ascending, as the binary search in attribution() requires.
        if (k + 1 < byID.size() && passages[byID[k + 1]].id == passages[byID[k]].id) {
            continue;
        }
        roster_.passageIDs_.push_back(passages[byID[k]].id);
        roster_.packed_.push_back(packed[byID[k]]);
    }
}

// --- The roster ------------------------------------------------------------------------------

SpeakerRoster::SpeakerRoster(std::span<const Passage> passages, std::span<const Track> tracks,
                             std::span<const Analysis> analyses, std::span<const MeetingSpeaker> people,
                             std::span<const SpeakerAssignment> assignments, std::optional<std::string_view> yourName,
                             bool microphoneIsMixed) {
    // The builder is a temporary that ends with this statement, and its views end with it. The
    // finished roster holds its own copies, so the inputs need to live only as long as this call.
    Builder(*this, tracks, analyses, people, yourName, microphoneIsMixed).build(passages, assignments);
}

std::optional<std::string_view> SpeakerRoster::Attribution::speakerID() const {
    return isUncertain() ? std::nullopt : std::optional<std::string_view>(speaker_->id);
}

std::optional<std::string_view> SpeakerRoster::Attribution::likelySpeakerID() const {
    return isUncertain() ? std::optional<std::string_view>(speaker_->id) : std::nullopt;
}

std::optional<SpeakerRoster::Uncertainty> SpeakerRoster::Attribution::uncertainty() const {
    // Masks off the manual flag and undoes the shift by one made when packing.
    return isUncertain() ? std::optional(static_cast<Uncertainty>((state_ & kUncertaintyBits) - 1)) : std::nullopt;
}

std::string_view SpeakerRoster::Attribution::label() const {
    return isUncertain() ? uncertainLabel : std::string_view(speaker_->name);
}

SpeakerRoster::Attribution SpeakerRoster::attributionAt(std::size_t index) const {
    const std::uint32_t packed = packed_[index];
    // Hands out references into the roster's own lists, not copies.
    return Attribution(passageIDs_[index], speakers_[packed >> kStateBits], packed & kStateMask);
}

std::optional<SpeakerRoster::Attribution> SpeakerRoster::attribution(const UUID& passageID) const {
    const auto found = std::lower_bound(passageIDs_.begin(), passageIDs_.end(), passageID);
    if (found == passageIDs_.end() || *found != passageID) {
        return std::nullopt;
    }
    return attributionAt(static_cast<std::size_t>(found - passageIDs_.begin()));
}

const SpeakerRoster::Speaker* SpeakerRoster::speaker(std::optional<std::string_view> key) const {
    if (!key) {
        return nullptr;
    }
    const auto found = speakerIndex_.find(*key);
    return found != speakerIndex_.end() ? &speakers_[found->second] : nullptr;
}

const SpeakerRoster::Speaker* SpeakerRoster::certainSpeaker(const UUID& passageID) const {
    const std::optional<Attribution> found = attribution(passageID);
    // The attribution is a local, but the speaker it points to lies in speakers_, so the returned
    // pointer remains valid.
    return found && !found->isUncertain() ? found->speaker_ : nullptr;
}

std::optional<std::string> SpeakerRoster::name(const UUID& passageID) const {
    const Speaker* speaker = certainSpeaker(passageID);
    return speaker ? std::optional(speaker->name) : std::nullopt;
}

std::optional<std::string> SpeakerRoster::distinctName(const UUID& passageID) const {
    const Speaker* speaker = certainSpeaker(passageID);
    if (!speaker) {
        return std::nullopt;
    }
    // Compares roster keys. The id of a stored speaker begins with "person:", so only a speaker
    // made straight from a track key can match here.
    const bool genericTrack = speaker->id == SpeakerVoice::you || speaker->id == SpeakerVoice::room ||
                              speaker->id == SpeakerVoice::others || speaker->id == SpeakerVoice::imported;
    if (!speaker->isNamed && !speaker->personID && genericTrack) {
        return std::nullopt;
    }
    return speaker->name;
}

std::vector<SpeakerRoster::Speaker> SpeakerRoster::namedSpeakers() const {
    std::vector<Speaker> named;
    // Copies the speakers, so the result does not depend on the roster's lifetime.
    std::copy_if(speakers_.begin(), speakers_.end(), std::back_inserter(named),
                 [](const Speaker& speaker) { return speaker.isNamed; });
    return named;
}

}  // namespace nolt
