// A people profile: someone the user follows across meetings, with a display name, other
// names the person goes by, free notes, and one link per meeting naming which of that
// meeting's named speakers is this person. The people file's store keeps a list of these and
// runs `validated` on each when it loads the file and on a profile before it saves it.
//
// JSON: every key is required, of exactly its type (null refused), identifiers read in either
// case and written upper-case (the speaker names' keys read in upper case only); keys it does
// not know are dropped. Reading does not validate.
// Plain values: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/MeetingSpeaker.h"
#include "core/speakers/PeopleContinuity.h"

#include <expected>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace nolt {

struct ContinuityPerson {
    // A link to one meeting.
    struct Conversation {
        UUID meetingID;
        // The meeting's named speakers (MeetingSpeaker::id) who are this person, in the order
        // chosen; none links the meeting without a voice.
        std::vector<UUID> speakerIDs;
        // Each speaker's name when the link was made, by its identifier (stored under the
        // identifier's upper-case text): a speaker counts only while it still bears that name.
        std::map<UUID, std::string> speakerNames;

        Conversation() = default;
        // The link of `meetingID` to those of `speakers` whose name is not blank, with their
        // trimmed names (of a repeated identifier the first name).
        explicit Conversation(const UUID& meetingID, std::span<const MeetingSpeaker> speakers = {});

        [[nodiscard]] static std::expected<Conversation, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Conversation&) const = default;
    };

    static constexpr std::size_t kMaximumNameCharacters = 100;
    static constexpr std::size_t kMaximumNotesCharacters = 4000;
    static constexpr std::size_t kMaximumAliases = 20;
    static constexpr std::size_t kMaximumConversations = 2000;
    static constexpr std::size_t kMaximumSpeakersPerConversation = 100;

    UUID id = UUID::random();
    std::string name;
    std::vector<std::string> aliases;
    std::string notes;
    std::vector<Conversation> conversations;

    // The meetings linked.
    std::set<UUID> meetingIDs() const;
    // The name keys (PeopleContinuity::nameKey) of the name and of every alias.
    std::set<std::string> nameKeys() const;

    // The cleaned profile: name, notes and aliases trimmed, blank aliases dropped, aliases
    // that repeat the name or an earlier alias (by name key) dropped, links unchanged; or
    // invalidProfile when the name is blank or over 100 characters, the notes over 4,000, more
    // than 20 aliases remain or one is over 100 characters, there are over 2,000 links or two
    // for one meeting, or a link has over 100 speakers, one twice, names keyed other than by
    // exactly its speakers, or a name that is blank or over 100 characters as stored. Characters are user-perceived
    // characters.
    [[nodiscard]] std::expected<ContinuityPerson, PeopleContinuity::ValidationError> validated() const&;
    // The same, taking this profile's texts and links instead of copying them.
    [[nodiscard]] std::expected<ContinuityPerson, PeopleContinuity::ValidationError> validated() &&;

    [[nodiscard]] static std::expected<ContinuityPerson, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ContinuityPerson&) const = default;
};

}  // namespace nolt
