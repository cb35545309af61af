// The preparation sheet of an upcoming calendar meeting ("Prepare for <title>"), shown while the
// briefs' preparationEvent holds an event: the local brief of the related meetings with its
// citations, an optional three-line summary by a writer on this computer, a card for each of up
// to three related earlier meetings (confirmed decisions, follow-ups to tick off, pinned
// passages with saved audio), and the meeting's own draft. Every action that leaves the sheet
// closes it by clearing preparationEvent; ticking, playing, copying and writing keep it open.
//
// The content is derived again whenever the library or the event changes; the sheet's own state
// (copied, the summary, its error, writing) starts over each time an event is shown.
//
// Threads: the main thread; the summary suspends on it while the writer works. Everything in
// Services must outlive the sheet; destroying it drops a running write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/calendar/EventDrafts.h"
#include "app/calendar/MeetingBriefActions.h"
#include "app/people/MeetingOpener.h"
#include "app/people/PassagePlayer.h"
#include "core/model/MeetingList.h"
#include "core/async/TaskScope.h"
#include "core/model/EvidenceClaim.h"
#include "core/notes/MeetingBrief.h"

namespace nolt {

class MeetingPreparation {
public:
    static constexpr std::string_view explanation =
        "Prior meetings with the same invitees or recurring series, read on this computer. Only claims confirmed "
        "against saved audio count as verified.";
    static constexpr std::string_view writeFailed = "Could not write the brief: ";
    static constexpr std::size_t cardLimit = 3;
    static constexpr std::size_t decisionLimit = 3;
    static constexpr std::size_t followUpLimit = 5;
    static constexpr std::size_t pinnedLimit = 2;

    // One related earlier meeting.
    struct Card {
        UUID meetingID;
        std::string title;
        Timestamp createdAt;
        // Confirmed statements: decisions, then actions to revisit.
        std::vector<EvidenceClaim> decisions;
        std::vector<EvidenceClaim> followUps;
        // Pinned passages whose audio is saved, in pinned order.
        std::vector<TranscriptSegment> pinned;
        bool isEmpty() const { return decisions.empty() && followUps.empty() && pinned.empty(); }
        bool operator==(const Card&) const = default;
    };

    struct Content {
        std::vector<Card> cards;
        MeetingBrief brief;
        // The first library meeting linked to the event.
        std::optional<UUID> linked;
        bool operator==(const Content&) const = default;
    };

    // The sheet's content for the event over the library in store order.
    static Content content(const CalendarEvent& event, const MeetingList& meetings, MeetingBrief brief,
                           const MeetingBrief::AudioTest& hasAudio);
    // "From 2 earlier meetings on this computer. Open jumps to the cited moment."
    static std::string caption(const MeetingBrief& brief);
    // "1 item was mentioned again …"; empty for none.
    static std::string revisitedNote(int count);
    // "<meeting>, <date>[ at <moment>]".
    static std::string citation(const MeetingBrief::Bullet& bullet);
    // "Show <meeting>[ at <moment>]".
    static std::string openHelp(const MeetingBrief::Bullet& bullet);

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        MeetingBriefActions& briefs;
        PassagePlayer& audio;
        // Shows a meeting in the main window.
        MeetingOpener& opener;
        // Finds or makes the event's draft meeting, linked to it.
        EventDrafts& drafts;
        Clipboard& clipboard;
    };

    explicit MeetingPreparation(Services services);
    MeetingPreparation(const MeetingPreparation&) = delete;
    MeetingPreparation& operator=(const MeetingPreparation&) = delete;

    // Moves on every change of what the sheet shows.
    Published<std::uint64_t> revision{0};

    const std::optional<CalendarEvent>& event() const { return services_.briefs.preparationEvent.get(); }
    const Content& content() const { return content_; }
    bool canWrite() const { return !content_.brief.isEmpty() && services_.briefs.briefWriter().has_value(); }
    bool copied() const { return copied_; }
    bool writing() const { return writing_; }
    const std::optional<std::string>& summary() const { return summary_; }
    const std::optional<std::string>& summaryError() const { return summaryError_; }
    // Whether the stored meeting has the statement ticked off.
    bool followUpDone(const UUID& meetingID, const std::string& key) const;

    void done();
    void openBullet(const MeetingBrief::Bullet& bullet);
    void openCard(const UUID& meetingID);
    // "Open meeting" when one is linked, else "Open meeting draft".
    void openDraft();
    void setFollowUpDone(const UUID& meetingID, const std::string& key, bool done);
    void play(const UUID& meetingID, const UUID& passageID);
    void copyBrief();
    void writeSummary();

private:
    void eventShown();
    void rebuild();
    void changed() { revision.set(revision.get() + 1); }
    Task<void> write(MeetingBrief brief, std::uint64_t shown);

    Services services_;
    Content content_;
    bool copied_ = false;
    bool writing_ = false;
    std::optional<std::string> summary_;
    std::optional<std::string> summaryError_;
    // Counts the events shown: a write finishing after its sheet closed lands nowhere.
    std::uint64_t shown_ = 0;
    Subscriptions subscriptions_;
    // Last: a write in flight goes before what it sets.
    TaskScope tasks_;
};

}  // namespace nolt
