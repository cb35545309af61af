// The grounding review of freshly written notes against the person's rough notes and the
// transcript: the pipeline and the model comparison ask it before notes are kept; the review
// area answers it (GroundingReview).
//
// Threads: main thread.
#pragma once

#include <string>

namespace nolt {

class NotesGroundingReview {
public:
    virtual ~NotesGroundingReview() = default;

    // The notes with what neither text supports taken out.
    virtual std::string review(std::string notes, const std::string& roughNotes, const std::string& transcript) = 0;

    // What the model holds until the composition wires the review area: the notes as written.
    static NotesGroundingReview& standIn();
};

inline NotesGroundingReview& NotesGroundingReview::standIn() {
    struct AsWritten final : NotesGroundingReview {
        std::string review(std::string notes, const std::string&, const std::string&) override { return notes; }
    };
    static AsWritten asWritten;
    return asWritten;
}

}  // namespace nolt
