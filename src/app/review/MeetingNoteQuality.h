// The grounding review of freshly written AI notes: action items, decisions, open questions
// and attendees that neither the person's rough notes nor the transcript support are deleted,
// a section left empty loses its heading, and lines that only name a capture source and a
// recording part ("[Microphone, part 2]") go too. Nothing is rewritten, moved or marked.
//
// The review only deletes, so a rule that is too strict drops true items without anyone
// seeing them: `review` also counts what each step deleted, and `logRemovals` writes those
// counts (never the lines) to the diagnostic log.
//
// Pure functions over their texts (logRemovals writes to the shared log); any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::MeetingNoteQuality {

// How many lines each step deleted.
struct Removals {
    int captureLabels = 0;
    int actions = 0;
    int decisions = 0;
    int questions = 0;
    int attendees = 0;
    bool operator==(const Removals&) const = default;
};

struct Review {
    std::string notes;
    Removals removed;
};

Review review(std::string_view notes, std::string_view roughNotes, std::string_view transcript);
std::string reviewGeneratedNotes(std::string_view notes, std::string_view roughNotes, std::string_view transcript);

// The steps on their own; each returns the changed notes, trimmed.
std::string groundActionItems(std::string_view notes, std::string_view roughNotes, std::string_view transcript);
std::string groundDecisions(std::string_view notes, std::string_view roughNotes, std::string_view transcript);
std::string groundOpenQuestions(std::string_view notes, std::string_view roughNotes, std::string_view transcript);
std::string groundAttendees(std::string_view notes, std::string_view roughNotes);

// One "notes.review.removed" event per kind that lost lines, with the kind and the count.
void logRemovals(const Removals& removed);

}  // namespace nolt::MeetingNoteQuality
