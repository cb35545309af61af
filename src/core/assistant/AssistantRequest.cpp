/*
 * Builds change requests, checks them and converts them to and from JSON. The builders share make
 * for the common fields and add those of their own kind. Checking works on trimmed views and
 * leaves the stored texts as they are. Reading and writing name the same keys in two separate
 * lists, so a new field has to be added to both, and to validate if it has limits.
 */
#include "core/assistant/AssistantRequest.h"

#include "core/assistant/AssistantDefaults.h"
#include "core/assistant/AssistantText.h"
#include "core/assistant/AssistantRecordFile.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/OutsideText.h"

#include <fmt/format.h>

namespace nolt {

namespace {

// Indexed by the numeric value of Kind, so the order must match the enum: confirmClaim is 1 and
// gives "confirm_claim". These strings are stored in request files; if only one of the two orders
// changed, a stored file would be read as a different kind.
constexpr std::array<std::string_view, 5> kRawValues{"append_note", "confirm_claim", "add_term", "add_tag",
                                                     "set_title"};

std::unexpected<AssistantRequestRejection> refuse(std::string reason) {
    return std::unexpected(AssistantRequestRejection{std::move(reason)});
}

// One text field: present, not blank, within its limit once trimmed, and free of the controls
// that it does not allow (which could hide or disguise what the person reads); gives the
// trimmed text.
[[nodiscard]] std::expected<std::string_view, AssistantRequestRejection> checkedText(
    const std::optional<std::string>& value, std::string_view name, std::size_t limit,
    OutsideText::Allowed allowed = OutsideText::Allowed::none) {
    if (!value) {
        return refuse(fmt::format("{} is missing.", name));
    }
    // The view points into the caller's string, so a result is valid only as long as that field is
    // neither changed nor destroyed.
    const std::string_view trimmed = AssistantText::trimmed(*value);
    if (trimmed.empty()) {
        return refuse(fmt::format("{} must not be empty.", name));
    }
    // The limit counts graphemes after trimming, not bytes. A term of 80 accented letters with
    // spaces around it passes the limit of 80, though it takes more bytes; one of 81 is refused.
    if (const std::size_t count = Graphemes::count(trimmed); count > limit) {
        return refuse(fmt::format("{} is too long ({} characters; the limit is {}).", name, count, limit));
    }
    if (OutsideText::holdsControls(trimmed, allowed)) {
        return refuse(fmt::format("{} must not hold control characters.", name));
    }
    return trimmed;
}

}  // namespace

// The kind must be one of the listed enumerators, since the array access has no bounds check.
std::string_view AssistantRequest::rawValue(Kind kind) { return kRawValues[static_cast<std::size_t>(kind)]; }

// Searches through rawValue, so both directions share one table. An unknown text gives nullopt,
// which fromJSON turns into an error.
std::optional<AssistantRequest::Kind> AssistantRequest::kindFromRawValue(std::string_view text) {
    for (Kind kind : allKinds) {
        if (rawValue(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

// The version comes from AssistantDefaults, while a default-constructed request starts from
// currentSchemaVersion. Both are 1, and they need to change together.
AssistantRequest AssistantRequest::make(UUID id, Kind kind, Timestamp createdAt, std::optional<std::string> agent) {
    AssistantRequest request;
    request.schemaVersion = AssistantDefaults::AssistantRequest::schemaVersion;
    request.id = id;
    request.kind = kind;
    request.createdAt = createdAt;
    request.agent = std::move(agent);
    return request;
}

AssistantRequest AssistantRequest::appendNote(std::string markdown, UUID meetingID, std::optional<std::string> section,
                                              std::optional<std::string> agent, UUID id, Timestamp at) {
    AssistantRequest request = make(id, Kind::appendNote, at, std::move(agent));
    request.markdown = std::move(markdown);
    request.meetingID = meetingID;
    request.section = std::move(section);
    return request;
}

AssistantRequest AssistantRequest::confirmClaim(std::string claimKey, UUID passageID, UUID meetingID,
                                                std::optional<std::string> agent, UUID id, Timestamp at) {
    AssistantRequest request = make(id, Kind::confirmClaim, at, std::move(agent));
    request.claimKey = std::move(claimKey);
    request.passageID = passageID;
    request.meetingID = meetingID;
    return request;
}

// The meeting is optional for this kind alone, and validate accepts the request with or without
// it.
AssistantRequest AssistantRequest::addTerm(std::string term, std::optional<std::string> replacement,
                                           std::optional<UUID> meetingID, std::optional<std::string> agent, UUID id,
                                           Timestamp at) {
    AssistantRequest request = make(id, Kind::addTerm, at, std::move(agent));
    request.term = std::move(term);
    request.replacement = std::move(replacement);
    request.meetingID = meetingID;
    return request;
}

AssistantRequest AssistantRequest::addTag(std::string tag, UUID meetingID, std::optional<std::string> agent, UUID id,
                                          Timestamp at) {
    AssistantRequest request = make(id, Kind::addTag, at, std::move(agent));
    request.tag = std::move(tag);
    request.meetingID = meetingID;
    return request;
}

AssistantRequest AssistantRequest::setTitle(std::string title, UUID meetingID, std::optional<std::string> agent,
                                            UUID id, Timestamp at) {
    AssistantRequest request = make(id, Kind::setTitle, at, std::move(agent));
    request.title = std::move(title);
    request.meetingID = meetingID;
    return request;
}

// Checks the meeting first, then the fields of the request's own kind, and stops at the first
// refusal. Fields of other kinds are not looked at: a tag request with a stray title passes. IDs
// are tested for presence only, not for whether the meeting or passage exists.
std::expected<void, AssistantRequestRejection> AssistantRequest::validate() const {
    if (needsMeeting(kind) && !meetingID) {
        return refuse("meeting_id is missing.");
    }
    switch (kind) {
        case Kind::appendNote: {
            if (auto text = checkedText(markdown, "markdown", maximumMarkdownLength, OutsideText::Allowed::lineBreaks);
                !text) {
                return std::unexpected(text.error());
            }
            // The guard is needed because checkedText refuses an absent value. A section may be
            // left out, but one that is given must not be blank.
            if (section) {
                if (auto text = checkedText(section, "section", maximumSectionLength); !text) {
                    return std::unexpected(text.error());
                }
            }
            return {};
        }
        case Kind::confirmClaim: {
            // Refusals use names such as claim_key, which differ from the file's keys such as
            // claimKey.
            if (auto text = checkedText(claimKey, "claim_key", maximumClaimKeyLength); !text) {
                return std::unexpected(text.error());
            }
            if (!passageID) {
                return refuse("passage_id is missing.");
            }
            return {};
        }
        case Kind::addTerm: {
            auto word = checkedText(term, "term", maximumTermLength);
            if (!word) {
                return std::unexpected(word.error());
            }
            if (replacement) {
                auto right = checkedText(replacement, "replacement", maximumTermLength);
                if (!right) {
                    return std::unexpected(right.error());
                }
                // Compares the trimmed texts without regard to case, so the term "Nolt" with the
                // replacement "nolt" is refused: a replacement cannot be used to change case
                // alone.
                if (CaseMapping::caseFolded(*word) == CaseMapping::caseFolded(*right)) {
                    return refuse("replacement is the same as term.");
                }
            }
            return {};
        }
        case Kind::addTag: {
            if (auto text = checkedText(tag, "tag", maximumTagLength); !text) {
                return std::unexpected(text.error());
            }
            return {};
        }
        case Kind::setTitle: {
            // Line breaks are let through at first so that a title with a newline inside gets the
            // clearer "one line" refusal below instead of the one about control characters.
            auto text = checkedText(title, "title", maximumTitleLength, OutsideText::Allowed::lineBreaks);
            if (!text) {
                return std::unexpected(text.error());
            }
            if (text->find('\n') != std::string_view::npos) {
                return refuse("title must be one line.");
            }
            // The second check, now with nothing allowed, catches whatever else the line-break
            // allowance let through.
            if (OutsideText::holdsControls(*text)) {
                return refuse("title must not hold control characters.");
            }
            return {};
        }
    }
    // Each case above returns, so no listed kind gets here.
    return {};
}

// Reads every member whatever the kind, and does not call validate. A decoded request is therefore
// well formed but may still be refused, for example a tag request without a meeting.
std::expected<AssistantRequest, JSONError> AssistantRequest::fromJSON(JSONElement element) {
    AssistantRequest request;
    RecordReader reader(element);
    reader.required("schemaVersion", request.schemaVersion);
    reader.required("id", request.id);
    std::string kind;
    reader.required("kind", kind);
    reader.required("createdAt", request.createdAt);
    reader.optional("agent", request.agent);
    reader.optional("meetingID", request.meetingID);
    reader.optional("markdown", request.markdown);
    reader.optional("section", request.section);
    reader.optional("claimKey", request.claimKey);
    reader.optional("passageID", request.passageID);
    reader.optional("term", request.term);
    reader.optional("replacement", request.replacement);
    reader.optional("tag", request.tag);
    reader.optional("title", request.title);
    // Skipped once a read has failed: the kind text may then still be empty and would match
    // nothing, adding a second, misleading error.
    if (!reader.failed()) {
        if (const std::optional<Kind> known = kindFromRawValue(kind)) {
            request.kind = *known;
        } else {
            reader.fail(JSONError{.code = JSONError::Code::typeMismatch, .path = "kind", .expected = "a request kind"});
        }
    }
    return std::move(reader).finish(std::move(request));
}

std::expected<AssistantRequest, JSONError> AssistantRequest::decode(std::string_view bytes) {
    return AssistantRecordFile::decode<AssistantRequest>(bytes);
}

// Writes the request as it stands, without validating it. The kind is stored as its raw text
// rather than its number, so files do not depend on the enum's numbering.
std::expected<std::string, JSONError> AssistantRequest::encoded() const {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "kind", std::string(rawValue(kind)));
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    RecordCoding::encodeMember(writer, "agent", agent);
    RecordCoding::encodeMember(writer, "meetingID", meetingID);
    RecordCoding::encodeMember(writer, "markdown", markdown);
    RecordCoding::encodeMember(writer, "section", section);
    RecordCoding::encodeMember(writer, "claimKey", claimKey);
    RecordCoding::encodeMember(writer, "passageID", passageID);
    RecordCoding::encodeMember(writer, "term", term);
    RecordCoding::encodeMember(writer, "replacement", replacement);
    RecordCoding::encodeMember(writer, "tag", tag);
    RecordCoding::encodeMember(writer, "title", title);
    writer.endObject();
    return std::move(writer).finish();
}

}  // namespace nolt
