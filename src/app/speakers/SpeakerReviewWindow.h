// The speaker review window of one meeting: which voice group is shown and whether those with
// the most passages to review come first, the search and the needs-review filter of its
// passages, the selection, the name typed for the group, a merge or a naming waiting for
// confirmation (each with the snapshot it was offered against), the outcome of the last edit and
// the window's undo history (at most 20 changes that follow one another); Find speakers for the
// meeting with its progress and error, and a failed save with its retry. Every edit goes through
// SpeakerReviewEditing with the snapshot of the meeting as shown; view() works out what the
// window shows from the stored meeting each time it is asked, a passage offered to play only
// while its recording's file is in the meeting's folder.
//
// Threads: the main thread. Everything in Services must outlive the window.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/people/PassagePlayer.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speakers/SpeakerReviewEditing.h"
#include "app/speakers/SpeakerReviewPresentation.h"
#include "core/files/FileSystem.h"

namespace nolt {

class SpeakerReviewWindow {
public:
    struct Services {
        MeetingStore& store;
        SpeakerReviewEditing& editing;
        SpeakerFinder& finder;
        const AppModel& model;
        // Plays one passage of the meeting.
        PassagePlayer& passages;
        // Where the recordings' files are looked for.
        FileSystem& files;
    };

    struct Sidebar {
        std::string id;
        std::string name;
        std::string countText;
        std::string summary;
        std::string accessibleName;
        bool chosen = false;
    };
    struct Target {
        std::string speakerID;
        std::string name;
    };
    struct PassageRow {
        UUID id;
        std::string time;
        std::string selectLabel;
        std::string strength;
        std::string help;
        // Under the text, for the strengths that need review.
        std::string explanation;
        bool needsReview = false;
        std::string text;
        bool selected = false;
        bool canListen = false;
        // Assigned by the person: "Use suggested speaker" applies.
        bool yourChoice = false;
    };
    struct View {
        bool exists = false;
        std::string meetingTitle;
        // "Find speakers" or "Find again", and whether it may run now.
        std::string findTitle;
        bool canFind = false;
        // Find speakers runs for this meeting: its progress message and "Cancel".
        bool finding = false;
        std::string findingMessage;
        // Find speakers failed for this meeting.
        std::string findError;
        std::string status;
        // The meeting has a microphone recording; whether its voices are separated.
        bool showsMicrophone = false;
        bool separatesMicrophone = false;
        // Speaker edits are allowed now (the passages' "Change speaker", the microphone switch).
        bool canEdit = false;
        bool prioritizeReview = true;
        std::vector<Sidebar> groups;
        bool hasGroup = false;
        std::string groupName;
        bool canListenToSample = false;
        // The roster speaker of the group: the name field and the merge menu apply.
        bool hasSpeaker = false;
        bool canSaveName = false;
        std::vector<Target> combineTargets;
        bool canCombine = false;
        // "Separate combined voices": the group's speaker has a record and two voices or more.
        bool showsSeparate = false;
        bool canSeparate = false;
        std::vector<PassageRow> passages;
        std::string shownText;
        std::vector<Target> moveTargets;
        bool hasSelection = false;
        // "Move selected to…", "Assign a name…" and "Use suggested speakers".
        bool canMove = false;
        bool canUndo = false;
        std::string result;
        std::optional<std::string> pendingMergeMessage;
        bool pendingName = false;
        // The library's failed save, and whether "Retry save" may run now.
        std::string storageError;
        bool canRetrySave = false;
    };

    explicit SpeakerReviewWindow(Services services) : services_(std::move(services)) {}

    // Shows the meeting afresh: the group with the most passages to review, nothing selected,
    // no history.
    void open(const UUID& meetingID);
    const std::optional<UUID>& meetingID() const { return meetingID_; }
    View view();

    void choose(const std::string& groupID);
    void setQuery(std::string query);
    const std::string& query() const { return query_; }
    void setNeedsReviewOnly(bool on);
    bool needsReviewOnly() const { return needsReviewOnly_; }
    void setPrioritizeReview(bool on) { prioritizeReview_ = on; }
    void find();
    void cancelFind() { services_.finder.stopSpeakerAnalysis(); }
    void setSeparatesMicrophone(bool on);
    void retrySave();
    void setSelected(const UUID& passageID, bool selected);
    void selectShown();
    void clearSelection();
    void setNewName(std::string name) { newName_ = std::move(name); }
    const std::string& newName() const { return newName_; }
    void listenToSample();
    void saveName();
    void combineWith(const std::string& targetID);
    void confirmMerge();
    void cancelMerge() { pendingMerge_.reset(); }
    void moveSelectedTo(const std::string& speakerID);
    // Asks for a name for the selected shown passages, or for one passage ("Someone new…").
    void offerNameForSelected();
    void offerNameForPassage(const UUID& passageID);
    // The passages offered to the speaker with the typed name, or to a new one.
    void assignPendingName(const std::string& name);
    void cancelName() { pendingName_.reset(); }
    void useSuggestedSpeakers();
    // One passage: played, moved to a speaker, or returned to its suggested speaker.
    void listen(const UUID& passageID);
    void assignPassage(const UUID& passageID, const std::string& speakerID);
    void useSuggestedSpeaker(const UUID& passageID);
    void separateVoices();
    void undo();

    static constexpr std::size_t kHistoryLimit = 20;
    static constexpr std::string_view noChange = "No speaker change was needed.";
    static constexpr std::string_view footerNote =
        "Names stay with this meeting. Match strength describes voice separation, not certainty about a person\u2019s "
        "identity.";

private:
    struct PendingMerge {
        std::string source;
        std::string target;
        SpeakerReviewSnapshot snapshot;
        std::string message;
    };
    struct PendingName {
        std::set<UUID> ids;
        SpeakerReviewSnapshot snapshot;
    };

    const Meeting* meeting() const;
    bool playable(const Meeting& meeting, const TranscriptSegment& passage) const;
    void offerName(std::set<UUID> ids);
    // The snapshot of the meeting as the window shows it, which every edit expects.
    std::optional<SpeakerReviewSnapshot> shownSnapshot() const;
    const std::optional<std::string>& yourName() const { return services_.store.settings().get().synced.yourName; }
    // The presentation of the stored meeting, with the chosen group kept or replaced.
    const SpeakerReviewPresentation* presentation();
    const SpeakerReviewGroup* current(const SpeakerReviewPresentation& shown) const;
    std::vector<const SpeakerReviewPassage*> visible(const SpeakerReviewGroup* group) const;
    // The shown passages that are selected.
    std::set<UUID> selectedShown();
    void apply(const SpeakerReviewAction& action, const SpeakerReviewSnapshot& expected, std::string_view message);

    Services services_;
    std::optional<UUID> meetingID_;
    std::string groupID_;
    std::set<UUID> selected_;
    std::string newName_;
    std::string query_;
    bool needsReviewOnly_ = false;
    std::optional<std::string> result_;
    std::vector<SpeakerReviewChange> history_;
    std::optional<PendingMerge> pendingMerge_;
    std::optional<PendingName> pendingName_;
    bool prioritizeReview_ = true;
    SpeakerReviewPresentationCache cache_;
};

}  // namespace nolt
