// Everything a meeting's detail pane shows, computed in one go from the store's copy of the
// meeting, the app model's activity, the main window's state and the settings: the status bar
// with its primary control, the secondary actions (wide and compact), the more menu, the
// header with its consent menu and recorder line, the layout with its notice band and footer, the notes column, the
// materials rows, the pinned moments, the transcript column and, while it shows passages, the passage list.
//
// The passage list is the one costly part (a hit per passage; its rows are made as they are
// read): it is built again only when one of its inputs changed since the last call. The parsed
// notes, the roster and the find hits come from the window's render cache; which recordings
// and materials have their files from the file watch, which looks at them off this thread (a
// meeting not looked at yet shows none until its first look ends); the free space of the
// library's volume is measured by the recording-space watch, off this thread too, which the
// presenter points at the meeting while its recording block shows;
// the month's AI calls of the whole library only for a meeting that made AI calls (its cost
// line's help).
//
// Threads: main thread only; the services and the date formatter must outlive it.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/cost/MeetingCostLine.h"
#include "app/detail/MaterialRow.h"
#include "app/detail/MeetingActivity.h"
#include "app/detail/MeetingDetailLayout.h"
#include "app/detail/MeetingDetailServices.h"
#include "app/detail/MeetingHeader.h"
#include "app/detail/MoreMenu.h"
#include "app/detail/NotesWorkspace.h"
#include "app/detail/PassageList.h"
#include "app/detail/PinnedMoments.h"
#include "app/detail/SecondaryActions.h"
#include "app/detail/StatusBar.h"
#include "app/detail/TranscriptPane.h"
#include "app/detail/ConsentHeaderControl.h"
#include "app/recorder/RecorderImportedHeader.h"
#include "app/speech/MeetingLanguageMenu.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class MeetingDetailPresenter {
public:
    struct View {
        UUID meetingID;
        MeetingActivity activity;
        StatusBar statusBar;
        SecondaryActions wide;
        SecondaryActions compact;
        MoreMenu more;
        MeetingHeader header;
        ConsentHeaderControl consent;
        // This meeting records: the recording strip shows; its disclosure reminder is due.
        bool consentStrip = false;
        bool consentReminder = false;
        std::optional<RecorderImportedHeader> recorder;
        MeetingDetailLayout layout;
        MeetingCostLine costLine;
        NotesWorkspace notes;
        std::vector<MaterialRow> materials;
        PinnedMoments pinned;
        TranscriptPane transcript;
        // While the transcript pane shows its language box.
        std::optional<MeetingLanguageMenu> languageMenu;
        // The same object while nothing it was built from changed; empty while the transcript
        // column shows its full text.
        std::shared_ptr<const PassageList> passages;
        // A statement of the AI notes is being linked to a passage (its key is set).
        bool linkingStatement = false;
    };

    // `dates`: abbreviated date and short time; `timesOfDay`: short time alone; `locale` names
    // the languages.
    MeetingDetailPresenter(MeetingDetailServices& services, const DateFormatter& dates, const DateFormatter& timesOfDay,
                           std::string locale);

    // The app model's activity as the pane reads it now.
    MeetingActivity activity() const;
    // The view of the stored meeting; none when the store has no such meeting.
    std::optional<View> present(const UUID& meetingID);

private:
    // What the passage list was last built from.
    struct PassageInputs {
        // The same object while the fields the list reads stay as they are.
        std::shared_ptr<const Meeting> meeting;
        std::string query;
        std::optional<std::string> filter;
        std::optional<std::string> yourName;
        std::set<UUID> available;
        std::set<UUID> played;
        std::optional<UUID> playingID;
        std::optional<UUID> highlightedID;
        bool linking = false;
        bool blocked = false;
        bool operator==(const PassageInputs&) const = default;
    };

    // Why the meeting's last write failed; none while it is saved.
    std::optional<StorageError> saveFailure(const UUID& meetingID) const;
    // The warning of the recording block for the meeting being recorded, as the recording-space
    // watch last measured it; has the watch follow that meeting while its block shows.
    std::optional<RecordingSpace::Warning> recordingSpace(const UUID& meetingID, bool recordingBlock);
    std::shared_ptr<const PassageList> passages(PassageInputs inputs);
    // The store's meeting `meetingID` as the passage list reads it: the store's own object,
    // shared, not copied; while the fields the list reads are unchanged, the render cache keeps
    // what it made of the earlier one for it.
    std::shared_ptr<const Meeting> passageSubject(const UUID& meetingID);

    MeetingDetailServices& services_;
    const DateFormatter& dates_;
    const DateFormatter& timesOfDay_;
    std::string locale_;
    std::optional<PassageInputs> passageInputs_;
    std::shared_ptr<const Meeting> subject_;
    std::shared_ptr<const PassageList> passages_;
};

}  // namespace nolt
