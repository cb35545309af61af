// The rewrite sheet of the main window, open while the window's rewriteMeetingID names a
// meeting: the meeting's AI notes as they were when it opened (not refreshed while it is open),
// the person's instruction (prefilled), one rewrite model for the opening, and the texts the
// sheet derives from them. Closing, for whatever reason, cancels the request in flight; a new
// opening starts again from the meeting's current note and the default instruction.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/Subscriptions.h"
#include "app/review/NoteRewrite.h"

namespace nolt {

class NoteRewriteSheet {
public:
    struct Services {
        MeetingAIFeatureServices features;
        // Names the meeting while the sheet is open; the sheet resets it when it closes.
        Published<std::optional<UUID>>& rewriteMeetingID;
    };

    static constexpr std::string_view defaultRequest =
        "Make this clearer and more concise while preserving the facts and uncertainty.";
    static constexpr std::string_view replacesAll = "Preview replaces the entire enhanced note.";
    static constexpr std::string_view replacesPart =
        "Preview replaces only the selected text; the rest of the note is kept.";

    explicit NoteRewriteSheet(Services services);
    NoteRewriteSheet(const NoteRewriteSheet&) = delete;
    NoteRewriteSheet& operator=(const NoteRewriteSheet&) = delete;

    bool open() const { return model_ != nullptr; }
    // The rewrite of this opening; none while closed.
    NoteRewriteModel* model() const { return model_.get(); }
    // Calls `onChange` when the sheet opens or closes, its request or its model changes, or
    // anything its enabling reads does (the meeting, the app's other operations).
    Subscriptions observe(const std::function<void()>& onChange) const;

    const std::string& original() const { return original_; }
    const std::string& request() const { return request_; }
    void setRequest(std::string text);

    // "Preview rewrite" is offered: not accepted, the request not blank and at most 500
    // characters as typed.
    bool canPreview() const;
    // `selection`: characters of the original; none for the whole note.
    void preview(std::optional<NoteRewriteRange> selection);
    // Where the preview sends what, for the chosen writer.
    std::string providerNotice() const;
    // Whether the proposal replaces the whole note or a part; empty without a proposal.
    std::string_view replaceCaption() const;
    // A proposal waits that cannot be accepted.
    bool refusesProposal() const;
    // "Done": closes.
    void close() { services_.rewriteMeetingID.set(std::nullopt); }

private:
    void opened(const std::optional<UUID>& meetingID);

    Services services_;
    std::unique_ptr<NoteRewriteModel> model_;
    std::string original_;
    std::string request_;
    Published<int> revision_{0};
    Subscriptions modelSubscriptions_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
