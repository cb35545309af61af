// Remembers, for the views of one meeting, the last answer to four expensive questions (the
// parsed AI notes, the speaker roster, the passages matching a find query, the quote check of
// the notes) with the inputs it came from, and computes again only when the inputs differ. It
// reads no file: which recordings are on disk is the MeetingFileWatch's, off this thread. One
// cache per owning view (the window's serves the detail pane and its speakers section, which
// read the same roster); nothing is invalidated explicitly.
//
// Threads: the owning view's (the main thread) only; no locks.
#pragma once

#include "core/model/Meeting.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/QuoteCheck.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/transcript/TranscriptHit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

class MeetingRenderCache {
public:
    const NoteDocument& document(const std::string& noteText);
    // The roster and the hits hold the meeting they were computed from (shared, not copied) and
    // compare it by object first. The roster is shared: a list made of it may keep it after the
    // cache moved on.
    std::shared_ptr<const SpeakerRoster> roster(std::shared_ptr<const Meeting> meeting,
                                                const std::optional<std::string>& yourName);
    // The hits are shared, and keep the meeting they point into: a list made of them may keep
    // them after the cache moved on.
    std::shared_ptr<const std::vector<TranscriptHit>> hits(std::shared_ptr<const Meeting> meeting,
                                                           const std::string& query);
    // Keeps the roster and the hits made of `from` for `to`, a later version of the meeting that
    // the caller knows reads alike for both (the same passages in the same order, speakers and
    // recordings): the hits point into `to` instead, and `from` is no longer held. So an edit
    // of another field (a note typed) neither searches again nor keeps two copies of the passages.
    void carry(const std::shared_ptr<const Meeting>& from, std::shared_ptr<const Meeting> to);
    // The meeting's quote check (EvidenceReview::quoteCheck, as the statement review reads it):
    // the same object while the transcript text and passage texts stay as they are.
    std::shared_ptr<const QuoteCheck> quotes(const Meeting& meeting);

private:
    std::optional<std::string> noteText_;
    std::optional<NoteDocument> note_;
    std::shared_ptr<const QuoteCheck> quoteCheck_;
    std::shared_ptr<const Meeting> rosterMeeting_;
    std::optional<std::string> rosterName_;
    std::shared_ptr<const SpeakerRoster> cachedRoster_;
    // The hits of the last find, with the meeting they point into.
    struct Found {
        std::shared_ptr<const Meeting> meeting;
        std::vector<TranscriptHit> hits;
    };
    std::shared_ptr<const Found> found_;
    std::optional<std::string> searchQuery_;
};

}  // namespace nolt
