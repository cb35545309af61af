// The statement review sheet of the main window, open while the window's showingClaimReview is
// set: for the meeting selected when it opened, the decisions and actions of its AI notes one
// at a time, each beside the best passage of its recording. A statement is confirmed only after
// its passage was played from the recording file as it is now; it may also be marked not
// supported (kept with the mark, or removed), reworded, skipped or gone back to. At the end a
// summary, the remaining notes on request, and a Markdown recap to copy. Every change to the
// meeting is saved at once; the queue itself lives only while the sheet is open.
//
// Also copies a meeting's confirmed recap for the detail pane's "Copy recap".
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/playback/SavedAudioActions.h"
#include "app/review/ClaimReviewQueue.h"
#include "app/review/EvidenceActions.h"
#include "app/review/RecapCopier.h"
#include "app/store/MeetingStore.h"
#include "core/notes/ClaimPassage.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class ClaimReviewSheet final : public RecapCopier {
public:
    struct Services {
        MeetingStore& store;
        // Set while the sheet is open; the sheet resets it when it closes.
        Published<bool>& showingClaimReview;
        SavedAudioPlayback& playback;
        SavedAudioActions& audio;
        EvidenceActions& evidence;
        // Takes the copied recaps.
        Clipboard& clipboard;
        // Keeps "Auto-play" on this device across restarts.
        Defaults& defaults;
    };

    struct State {
        std::optional<UUID> meetingID;
        ClaimReviewQueue queue;
        std::size_t suggestionOffset = 0;
        bool editing = false;
        std::string editText;
        bool choosingUnsupported = false;
        bool includeUnverified = false;
        bool copied = false;
        bool operator==(const State&) const = default;
    };

    static constexpr std::string_view title = "Review decisions & actions";
    static constexpr std::string_view noPassage =
        "No passage with saved audio matches this statement. Skip it, or link one from the transcript later.";
    static constexpr std::string_view keyHint = "Space play · Return confirm · E edit · N not supported · → skip";
    static constexpr std::string_view editHint =
        "Keep any uncertainty you heard. Leave an owner or date out if nobody said one.";

    explicit ClaimReviewSheet(Services services);
    ClaimReviewSheet(const ClaimReviewSheet&) = delete;
    ClaimReviewSheet& operator=(const ClaimReviewSheet&) = delete;

    Published<State> state;
    // Plays each statement's passage as soon as the statement comes up; remembered on this
    // device as "reviewAutoPlay" (on until turned off).
    static constexpr std::string_view autoPlayKey = "reviewAutoPlay";
    Published<bool> autoPlay{true};

    bool open() const { return services_.showingClaimReview.get(); }
    // Calls `onChange` on every change the sheet shows: its own, the meeting's, the player's.
    Subscriptions observe(const std::function<void()>& onChange) const;

    // --- What the sheet shows
    const Meeting* meeting() const;
    const ClaimReviewQueue::Item* current() const;
    // "2 of 5" while a statement is under review; empty on the summary.
    std::string counter() const;
    // "Reviewed 1 of 5".
    std::string progressName() const;
    double progress() const;
    // "Skipped", "Confirmed earlier in this review", "Removed", "Marked not supported" or empty.
    std::string outcomeLabel() const;
    // The quote-not-found and hedge hints of the current statement (the reword while editing).
    std::string quoteHint() const;
    std::string hedgeHint() const;
    std::vector<ClaimPassage> suggestions() const;
    std::optional<ClaimPassage> currentPassage() const;
    // "Suggested passage at 00:12" or "Confirmed passage at 00:12".
    std::string passageHeading() const;
    bool passagePlaying() const;
    bool passageConfirms() const;
    bool canConfirm() const;
    std::string confirmTitle() const;
    std::string confirmHelp() const;
    // "Review complete" or "Every decision and action is already confirmed."
    std::string summaryHeading() const;
    // "Also review 2 other unverified lines"; empty without remaining notes.
    std::string alsoReviewTitle() const;
    std::string recap() const;

    // --- What the person does
    void playPassage();
    void tryAnotherMatch();
    void confirm();
    void skip();
    void goBack();
    void chooseNotSupported(bool choosing);
    void markNotSupported(bool remove);
    void startEdit();
    void cancelEdit();
    void setEditText(std::string text);
    void saveEdit();
    void alsoReviewNotes();
    void setIncludeUnverified(bool include);
    void copyRecap();
    // "Done" or Escape: stops the player and closes.
    void done();

    // The recap of `meeting`'s confirmed statements on the clipboard.
    void copyConfirmed(const Meeting& meeting) override;

private:
    void opened(bool shown);
    bool isConfirmed(const EvidenceClaim& claim, const Meeting& meeting) const;
    ClaimReviewQueue::IsConfirmed confirmedIn(const Meeting& meeting) const;
    std::optional<EvidenceClaim> currentClaim() const;
    // The statement text the hints judge: the reword while editing.
    std::string judgedText() const;
    // A new statement came up: the first suggestion, played when auto-play is on.
    void showItem();
    void playCurrent();
    void advance(ClaimReviewQueue::Outcome outcome);
    void change(const std::function<void(State&)>& edit);
    void storeNotes(const std::string& notes);

    Services services_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
