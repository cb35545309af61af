// What the enhanced note view shows of a meeting's AI notes: one row per heading, code block,
// rule and aside, and one row per statement of the paragraphs, list items and table rows, each
// statement with its evidence state (confirmed, unverified, quote not found, not supported),
// marker, help and accessible label; the passage tray of the selected statement (its passage,
// play label, hints and which buttons are enabled); and the keys that move the selection, play,
// confirm and clear it. Note text is rendered by NoteMarkup, escaped.
//
// One per view: it keeps the view's render cache, so redraws reparse nothing while the notes
// and the transcript stay as they are. The main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/MeetingRenderCache.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/Meeting.h"
#include "core/notes/ClaimPassage.h"
#include "core/notes/EvidenceReview.h"

namespace nolt {

class EnhancedNote {
public:
    enum class ClaimState { confirmed, unverified, quoteNotFound, notSupported };

    struct Row {
        enum class Kind { heading, claim, code, rule, aside };
        Kind kind = Kind::claim;
        // "block-<n>" for the first row of block n, "claim-<index>" for the others.
        std::string id;
        std::size_t block = 0;
        int level = 0;
        // A numbered list item's marker, on its first statement row.
        std::string marker;
        int indent = 0;
        bool table = false;
        bool tableHeader = false;
        // Styled text (escaped inline Markdown); a table row's cells.
        std::string text;
        std::vector<std::string> cells;
        // A statement.
        std::string claimKey;
        ClaimState state = ClaimState::unverified;
        bool selected = false;
        std::string accessibleLabel;
        bool operator==(const Row&) const = default;
    };

    struct Tray {
        std::string claimKey;
        // The quote hint, shown for a statement whose quotation is not in the transcript.
        std::optional<std::string> quoteHint;
        // Without a passage: why, and whether "Choose a passage" is enabled.
        std::optional<ClaimPassage> passage;
        std::string noPassageText;
        bool choosePassageEnabled = false;
        // With a passage.
        bool playing = false;
        std::string playLabel;
        std::string playHelp;
        std::string passageHeading;
        std::string passageText;
        std::optional<std::string> hedgeHint;
        bool confirmEnabled = false;
        std::string confirmHelp;
        bool playItFirst = false;
        bool operator==(const Tray&) const = default;
    };

    // What the view knows besides the meeting: the played passages, the one playing now, and
    // whether a passage's recording is still available.
    struct Playback {
        std::set<UUID> played;
        std::optional<UUID> playing;
        EvidenceReview::AudioTest hasAudio;
    };

    // A statement's own actions for assistive technology, besides its press (which toggles the
    // selection as a click does).
    static constexpr std::string_view playPassageAction = "Play passage";
    static constexpr std::string_view chooseAnotherAction = "Choose another passage";

    explicit EnhancedNote(MeetingRenderCache cache) : cache_(std::move(cache)) {}

    std::vector<Row> rows(const Meeting& meeting, const std::optional<std::string>& selectedKey,
                          const Playback& playback);
    // The tray of the selected statement; none when the key names no statement.
    std::optional<Tray> tray(const Meeting& meeting, const std::optional<std::string>& selectedKey,
                             const Playback& playback);

    // The selection after an arrow key (+1 down, -1 up); unchanged without statements.
    std::optional<std::string> move(const Meeting& meeting, const std::optional<std::string>& selectedKey, int delta);
    // Space: the passage to play, when a statement is selected and has one.
    std::optional<TranscriptSegment> spacePassage(const Meeting& meeting, const std::optional<std::string>& selectedKey,
                                                  const Playback& playback);
    // Return: the statement and passage to confirm (a played suggested passage), else none
    // and the key goes on.
    std::optional<std::pair<EvidenceClaim, TranscriptSegment>> returnConfirmation(
        const Meeting& meeting, const std::optional<std::string>& selectedKey, const Playback& playback);
    // The block index to bring into view for a selected key.
    std::optional<std::size_t> blockOf(const Meeting& meeting, const std::string& key);
    std::optional<EvidenceClaim> claim(const Meeting& meeting, const std::optional<std::string>& key);

    static std::string_view symbol(ClaimState state);
    static std::string_view help(ClaimState state);
    static std::string_view stateWords(ClaimState state);
    static std::string quoteNotFoundHint(const std::vector<std::string>& quotes);
    static std::string hedgeHint(const std::vector<std::string>& words);
    // A table row's cells: split at "|", trimmed, without the pieces outside the outer bars.
    static std::vector<std::string> cells(std::string_view text);
    // The statement text shown: without the not-supported flag.
    static std::string shownText(const EvidenceClaim& claim);

private:
    ClaimState state(const EvidenceClaim& claim, const Meeting& meeting, const Playback& playback,
                     std::vector<std::string>& unmatched);

    MeetingRenderCache cache_;
};

}  // namespace nolt
