// The conversations editor's state: which meetings of the library belong to one person and,
// for each, which of its named speakers are the person. Suggestions come from the person's
// names; the list can be searched and is paged by 100. Nothing is stored before save(), which
// first checks that every chosen meeting is still the copy the editor shows, then saves the
// profile with its new links through the people store.
//
// Threads: the main thread (as the stores').
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/speakers/ContinuityPerson.h"
#include "core/speakers/PeopleContinuity.h"

namespace nolt {

class PeopleStore;

class PersonConversationsEditor {
public:
    static constexpr std::string_view explanation =
        "Choose conversations with this person. Calendar matches are suggestions. To include their words, select "
        "their named speaker in each conversation.";
    static constexpr std::string_view noMatches =
        "No matches. Turn off Suggestions and linked to choose any conversation.";
    static constexpr std::string_view noNamedSpeakers =
        "No named speakers. Review and name them in the source meeting first.";
    static constexpr std::string_view sourceChanged =
        "Conversations changed while this window was open. Cancel and reopen to review the current speaker names.";
    static constexpr std::size_t page = 100;

    struct Speaker {
        UUID id;
        // The stored name, then " · matching name" for a suggested match.
        std::string label;
        bool selected = false;
        bool operator==(const Speaker&) const = default;
    };
    struct Row {
        UUID meetingID;
        std::string title;
        Timestamp createdAt;
        // The suggestion's reason; empty when the meeting is no candidate.
        std::string reason;
        bool selected = false;
        // The meeting's named speakers, in its order.
        std::vector<Speaker> speakers;
        bool operator==(const Row&) const = default;
    };

    PersonConversationsEditor(ContinuityPerson person, MeetingList meetings);

    const ContinuityPerson& person() const { return person_; }
    std::string title() const;

    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    bool onlySuggestions() const { return onlySuggestions_; }
    void setOnlySuggestions(bool on);
    void showMore() { visibleLimit_ += page; }

    void setMeetingSelected(const UUID& meetingID, bool selected);
    void setSpeakerSelected(const UUID& meetingID, const UUID& speakerID, bool selected);
    void removeUnavailableLinks();

    // The first visibleLimit shown conversations, and whether more are shown.
    std::vector<Row> rows() const;
    bool hasMore() const { return shownIDs().size() > visibleLimit_; }
    std::size_t unavailableCount() const;
    // "<n> linked conversations are unavailable and excluded from preparation." ("1 linked
    // conversation is"), empty at 0.
    std::string unavailableText() const;
    // "<n> linked conversations" of the selection ("1 linked conversation").
    std::string footerText() const;
    const std::optional<std::string>& sourceError() const { return sourceError_; }

    // The stored copy of a meeting now, or none.
    using CurrentMeeting = std::function<const Meeting*(const UUID& id)>;
    // Saves the links unless a library operation runs or a chosen meeting changed; true when
    // stored (the window then closes).
    bool save(PeopleStore& store, const CurrentMeeting& current, bool libraryBusy);

private:
    std::vector<UUID> shownIDs() const;
    const Meeting* meeting(const UUID& id) const;

    ContinuityPerson person_;
    MeetingList meetings_;
    std::map<UUID, PeopleContinuity::Candidate> candidates_;
    std::set<UUID> selected_;
    std::map<UUID, std::set<UUID>> speakers_;
    std::string query_;
    bool onlySuggestions_ = true;
    std::size_t visibleLimit_ = page;
    std::optional<std::string> sourceError_;
};

}  // namespace nolt
