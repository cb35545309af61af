/*
 * Holds a person's profile with links to the meetings they spoke in, and moves it to and from
 * JSON. Reading checks the form of the record only; validated applies the limits, trims the texts
 * and drops repeated aliases, so a profile that was read or edited has to pass through it before
 * those rules can be relied on. Each link carries a list of speakers and a map of their names, and
 * the two must describe the same speakers. Names are compared through PeopleContinuity::nameKey,
 * both here and in nameKeys.
 */
#include "core/speakers/ContinuityPerson.h"

#include "core/json/PlainRecord.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <unordered_set>

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// Whether the text has more than `limit` characters; a text of no more bytes cannot, and is
// not counted.
bool longerThan(std::string_view text, std::size_t limit) {
    return text.size() > limit && Graphemes::count(text) > limit;
}

// Accepts a link when its list and its map name the same speakers and each name is usable. Equal
// sizes, no repeated identifier and a map entry for each identifier together prove that the map
// has no extra keys, so no search in the other direction is needed. A link without speakers
// passes, as every test then holds trivially.
bool validLink(const ContinuityPerson::Conversation& link) {
    if (link.speakerIDs.size() > ContinuityPerson::kMaximumSpeakersPerConversation) {
        return false;
    }
    if (link.speakerNames.size() != link.speakerIDs.size()) {
        return false;
    }
    // A link names one speaker or a few: a pairwise look for a repeat costs less than a set.
    constexpr std::size_t pairwise = 16;
    if (link.speakerIDs.size() <= pairwise) {
        for (auto id = link.speakerIDs.begin(); id != link.speakerIDs.end(); ++id) {
            if (std::find(std::next(id), link.speakerIDs.end(), *id) != link.speakerIDs.end()) return false;
        }
    } else if (std::unordered_set<UUID>(link.speakerIDs.begin(), link.speakerIDs.end()).size() !=
               link.speakerIDs.size()) {
        return false;
    }
    const bool keyedByIDs = std::all_of(link.speakerIDs.begin(), link.speakerIDs.end(),
                                        [&](const UUID& id) { return link.speakerNames.contains(id); });
    return keyedByIDs && std::all_of(link.speakerNames.begin(), link.speakerNames.end(), [](const auto& entry) {
               return !Whitespace::isBlank(entry.second) &&
                      !longerThan(entry.second, ContinuityPerson::kMaximumNameCharacters);
           });
}

}  // namespace

// Speakers without a usable name are skipped in both containers, which keeps the two the same size
// as validLink demands. The identifiers given should be distinct: a repeat would enter the list
// twice but the map once.
ContinuityPerson::Conversation::Conversation(const UUID& meetingID, std::span<const MeetingSpeaker> speakers)
    : meetingID(meetingID) {
    for (const MeetingSpeaker& speaker : speakers) {
        if (!speaker.name || Whitespace::isBlank(*speaker.name)) {
            continue;
        }
        speakerIDs.push_back(speaker.id);
        speakerNames.emplace(speaker.id, Whitespace::trimmed(*speaker.name));
    }
}

std::expected<ContinuityPerson::Conversation, JSONError> ContinuityPerson::Conversation::fromJSON(JSONElement element) {
    Conversation link;
    // A full people file has twenty thousand links.
    if (RecordCoding::readPlainRecord(element, {"meetingID", "speakerIDs", "speakerNames"}, link.meetingID,
                                      link.speakerIDs, link.speakerNames)) {
        return link;
    }
    // Reached when the quick read above did not accept the record. This reader goes through the
    // element again from the start and supplies either the link or the error to report.
    RecordReader reader(element);
    reader.required("meetingID", link.meetingID);
    reader.required("speakerIDs", link.speakerIDs);
    reader.required("speakerNames", link.speakerNames);
    return std::move(reader).finish(std::move(link));
}

void ContinuityPerson::Conversation::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "meetingID", meetingID);
    encodeMember(writer, "speakerIDs", speakerIDs);
    encodeMember(writer, "speakerNames", speakerNames);
    writer.endObject();
}

std::set<UUID> ContinuityPerson::meetingIDs() const {
    std::set<UUID> ids;
    for (const Conversation& link : conversations) {
        ids.insert(link.meetingID);
    }
    return ids;
}

// A set, so an alias whose key equals that of the name or of another alias adds nothing; the
// result holds at least the key of the name.
std::set<std::string> ContinuityPerson::nameKeys() const {
    std::set<std::string> keys{PeopleContinuity::nameKey(name)};
    for (const std::string& alias : aliases) {
        keys.insert(PeopleContinuity::nameKey(alias));
    }
    return keys;
}

// Works on a copy, so the original keeps its texts and links whether or not the check passes.
std::expected<ContinuityPerson, PeopleContinuity::ValidationError> ContinuityPerson::validated() const& {
    ContinuityPerson copy = *this;
    return std::move(copy).validated();
}

// Consumes the profile: texts are trimmed in place and aliases moved out before the checks, so
// after a failure the object should not be used further. Callers that need it afterwards use the
// copying overload.
std::expected<ContinuityPerson, PeopleContinuity::ValidationError> ContinuityPerson::validated() && {
    const auto invalid = std::unexpected(PeopleContinuity::ValidationError{});
    const auto trimInPlace = [](std::string& text) {
        const std::string_view kept = Whitespace::trimmed(text);
        // Offset and size are taken before the first erase because kept points into text. The tail
        // goes first so that the offset stays right: for two spaces, "Ana" and one space, offset
        // is 2 and size 3, erase(5) cuts the end and erase(0, 2) the front.
        const auto offset = static_cast<std::size_t>(kept.data() - text.data());
        const std::size_t size = kept.size();
        text.erase(offset + size);
        text.erase(0, offset);
    };
    trimInPlace(name);
    trimInPlace(notes);
    std::vector<std::string> trimmedAliases;
    for (std::string& alias : aliases) {
        trimInPlace(alias);
        // Blank aliases vanish here, before the count is checked, so empty rows do not use up the
        // limit.
        if (!alias.empty()) trimmedAliases.push_back(std::move(alias));
    }
    const auto tooLong = [](std::string_view text) { return longerThan(text, kMaximumNameCharacters); };
    // Lengths are measured after trimming, so surrounding whitespace costs nothing. Aliases that
    // repeat one another are still present and do count towards kMaximumAliases.
    if (name.empty() || tooLong(name) || longerThan(notes, kMaximumNotesCharacters) ||
        trimmedAliases.size() > kMaximumAliases || std::any_of(trimmedAliases.begin(), trimmedAliases.end(), tooLong)) {
        return invalid;
    }
    if (conversations.size() > kMaximumConversations) {
        return invalid;
    }
    // Sorted in one block rather than hashed node by node: a file holds up to a million links.
    std::vector<UUID> meetings;
    meetings.reserve(conversations.size());
    for (const Conversation& link : conversations) meetings.push_back(link.meetingID);
    // Sorting puts equal identifiers side by side, so one pass over neighbours finds a meeting
    // linked twice. The links themselves keep their order, because only this list of identifiers
    // is sorted.
    std::sort(meetings.begin(), meetings.end());
    if (std::adjacent_find(meetings.begin(), meetings.end()) != meetings.end()) {
        return invalid;
    }
    if (!std::all_of(conversations.begin(), conversations.end(), validLink)) {
        return invalid;
    }
    // Nothing can fail on validity from here on, so the name, notes and links are moved rather
    // than copied.
    ContinuityPerson clean{.id = id,
                           .name = std::move(name),
                           .aliases = {},
                           .notes = std::move(notes),
                           .conversations = std::move(conversations)};
    // At most 21 keys, looked through rather than kept in a tree: a load keys every profile's.
    std::vector<std::string> seen{PeopleContinuity::nameKey(clean.name)};
    seen.reserve(trimmedAliases.size() + 1);
    for (std::string& alias : trimmedAliases) {
        std::string key = PeopleContinuity::nameKey(alias);
        // The key of the name is in the list from the start, so an alias equal to it is dropped
        // like a repeat. Among aliases with one key the first spelling stays, and the order of the
        // rest is kept.
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(std::move(key));
            clean.aliases.push_back(std::move(alias));
        }
    }
    return clean;
}

std::expected<ContinuityPerson, JSONError> ContinuityPerson::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // The identifier set here is only a starting value; the required read below replaces it, and a
    // record without one ends as an error.
    ContinuityPerson person{.id = UUID()};
    reader.required("id", person.id);
    reader.required("name", person.name);
    reader.required("aliases", person.aliases);
    reader.required("notes", person.notes);
    reader.required("conversations", person.conversations);
    return std::move(reader).finish(std::move(person));
}

void ContinuityPerson::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // Both branches must write the same five members. A new one has to be added to each, at its
    // place in key order in the first.
    if (writer.sortsKeys()) {
        // In key order, so that the links, most of a people file, are written once and not
        // held and copied to be sorted.
        encodeMember(writer, "aliases", aliases);
        encodeMember(writer, "conversations", conversations);
        encodeMember(writer, "id", id);
        encodeMember(writer, "name", name);
        encodeMember(writer, "notes", notes);
    } else {
        encodeMember(writer, "id", id);
        encodeMember(writer, "name", name);
        encodeMember(writer, "aliases", aliases);
        encodeMember(writer, "notes", notes);
        encodeMember(writer, "conversations", conversations);
    }
    writer.endObject();
}

}  // namespace nolt
