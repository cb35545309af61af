// The story chapters of one meeting, as the "Story chapters" sheet manages them: the list of its
// chapters with their sharing-review state, a new chapter, the editor of one chapter (title,
// text, chosen passages and photos), its sharing copy as the package prepared it, saving as a
// draft or as reviewed, exporting a reviewed chapter into a new folder and deleting a draft. The
// meeting is read again from the store whenever the sheet acts, and a chapter stored or exported
// must still be exactly the one shown; the sheet writes the meeting only through the store.
//
// Threads: main thread only; the package does its file work on the workers.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/FileQuestions.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/playback/SavedAudioActions.h"
#include "app/playback/StoryChapterPackage.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/base/Clock.h"
#include "core/files/FileSystem.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class StoryChaptersSheet {
public:
    // The file panel's purpose of a chapter's export, under which it keeps its last folder.
    static constexpr std::string_view exportPurpose = "chapterExport";
    static constexpr std::string_view editedElsewhere =
        "This chapter was edited or deleted elsewhere. Close this editor and reopen its current version before saving.";
    static constexpr std::string_view meetingChanged = "The meeting changed. Preview the sharing copy again.";
    static constexpr std::size_t listedPassages = 200;

    enum class Face { list, compose, sharingCopy };

    struct Editor {
        StoryChapter original;
        bool wasPersistedAtOpen = false;
        StoryChapter chapter;
        std::set<UUID> sourceIDs;
        std::set<UUID> photoIDs;
        std::string query;
        std::optional<StoryChapterPackage::Prepared> prepared;
        bool busy = false;
        bool accepted = false;
        std::optional<std::string> error;

        bool operator==(const Editor&) const = default;
    };

    struct State {
        // The meeting whose chapters are shown; none while the sheet is closed.
        std::optional<UUID> meetingID;
        std::optional<Editor> editor;
        // The chapter whose export runs, the last export's failure or where it went
        // ("Exported “Trip” to /home/ana/Trip."), the draft waiting for the confirmation of its
        // deletion.
        std::optional<UUID> exporting;
        std::optional<std::string> error;
        std::optional<std::string> exported;
        std::optional<UUID> removing;

        Face face() const;
        bool operator==(const State&) const = default;
    };

    struct Services {
        MainLoop& loop;
        const Clock& clock;
        MeetingStore& store;
        // Asked whether a passage's recording is still on disk.
        FileSystem& files;
        StoryChapterPackage& package;
        SavedAudioActions& audio;
        // Asks for the new folder's location; none when cancelled.
        FileQuestions& panels;
        // Shows the written folder in the file manager.
        Desktop& desktop;
        // The meeting whose chapters the window shows (its state's); the sheet clears it when it
        // closes, so that "Done" closes the window's sheet too.
        Published<std::optional<UUID>>& shown;
    };

    explicit StoryChaptersSheet(Services services);

    Published<State> state{State{}};

    void open(const UUID& meetingID);
    void close();

    // The list.
    void newChapter();
    void edit(const UUID& chapterID);
    void exportChapter(const UUID& chapterID);
    void askToRemove(const UUID& chapterID);
    void confirmRemoval();
    void cancelRemoval();

    // The editor.
    void setTitle(std::string title);
    void setBody(std::string body);
    void setQuery(std::string query);
    void choosePassage(const UUID& segmentID, bool chosen);
    void choosePhoto(const UUID& attachmentID, bool chosen);
    void removeUnavailable();
    void prepareSharingCopy();
    void backToEditing();
    void setAccepted(bool accepted);
    void save(bool reviewed);
    void closeEditor();
    void listen(const UUID& segmentID);

    const Meeting* meeting() const;
    // The passages the filter lists (the first listedPassages that match), and whether more matched.
    std::vector<const TranscriptSegment*> listedSegments(bool* more = nullptr) const;
    // Whether the shown meeting's passage can be listened to: its recording is still saved.
    bool canListen(const TranscriptSegment& passage) const;
    // Whether some chosen passage or photo is no longer in the meeting, or the chapter holds
    // records this version cannot read.
    bool hasUnavailable() const;
    // The chapter as the selections make it, checked against the meeting and the limits.
    std::expected<StoryChapter, StoryChapterPackage::ChapterError> draft(const Meeting& meeting) const;

    // The folder name proposed for a chapter: its title with the characters file names refuse
    // replaced by "-", or "Meeting clip".
    static std::string folderName(std::string_view title);
    // "2 audio passages · 1 photo · Needs sharing review".
    static std::string cardCaption(const StoryChapter& chapter, bool reviewed);

private:
    void change(const std::function<void(State&)>& edit);
    void changeEditor(const std::function<void(Editor&)>& edit);
    void meetingsChanged();
    Task<void> prepare(UUID meetingID, StoryChapter chapter);
    Task<void> runExport(UUID meetingID, StoryChapter chapter);

    Services services_;
    std::optional<Meeting> watched_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
