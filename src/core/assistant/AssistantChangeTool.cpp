// The five change tools: each call becomes one change request filed in the library's request
// queue, answered with what the app did with it (applied or refused) or "queued" when the app
// did not answer within the wait.
#include "core/assistant/AssistantTools.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt {

namespace {

// How often a change looks for the app's answer while it waits.
constexpr double kResultPollInterval = 0.1;

using Built = std::expected<AssistantRequest, AssistantToolError>;

// A text argument kept only when it is not empty after trimming.
std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    // Needed because A::string returns blank optional text as present and empty, which would
    // otherwise reach the request as a real value.
    return text && !text->empty() ? std::move(text) : std::nullopt;
}

// Turns one tool call into a request with a fresh random id and the given time. Arguments are read
// in turn, and the first bad one ends the call with its own error. Required texts are present on
// success, hence the double dereferences. The name must already be known to be a change tool,
// since a name matching none of the first four is handled as a tag request.
[[nodiscard]] Built build(std::string_view name, const AssistantTools::Arguments& arguments,
                          std::optional<std::string> agent, Timestamp now) {
    namespace A = AssistantArguments;
    const UUID id = UUID::random();
    if (name == "append_note") {
        auto meeting = A::uuid(arguments, "meeting_id");
        if (!meeting) return std::unexpected(meeting.error());
        auto markdown = A::string(arguments, "markdown", true);
        if (!markdown) return std::unexpected(markdown.error());
        auto section = A::string(arguments, "section", false);
        if (!section) return std::unexpected(section.error());
        return AssistantRequest::appendNote(**markdown, *meeting, nonEmpty(*section), std::move(agent), id, now);
    }
    if (name == "set_title") {
        auto title = A::string(arguments, "title", true);
        if (!title) return std::unexpected(title.error());
        auto meeting = A::uuid(arguments, "meeting_id");
        if (!meeting) return std::unexpected(meeting.error());
        return AssistantRequest::setTitle(**title, *meeting, std::move(agent), id, now);
    }
    if (name == "confirm_claim") {
        auto key = A::string(arguments, "claim_key", true);
        if (!key) return std::unexpected(key.error());
        auto passage = A::uuid(arguments, "passage_id");
        if (!passage) return std::unexpected(passage.error());
        auto meeting = A::uuid(arguments, "meeting_id");
        if (!meeting) return std::unexpected(meeting.error());
        return AssistantRequest::confirmClaim(**key, *passage, *meeting, std::move(agent), id, now);
    }
    if (name == "add_term") {
        std::optional<UUID> meetingID;
        // A::uuid fails on a missing argument, so it is called only when a value is given. A
        // malformed id still fails the call instead of filing the term without a meeting.
        if (const auto given = arguments.find("meeting_id"); given != arguments.end() && !given->second.isNull()) {
            auto meeting = A::uuid(arguments, "meeting_id");
            if (!meeting) return std::unexpected(meeting.error());
            meetingID = *meeting;
        }
        auto term = A::string(arguments, "term", true);
        if (!term) return std::unexpected(term.error());
        auto replacement = A::string(arguments, "replacement", false);
        if (!replacement) return std::unexpected(replacement.error());
        return AssistantRequest::addTerm(**term, nonEmpty(*replacement), meetingID, std::move(agent), id, now);
    }
    auto tag = A::string(arguments, "tag", true);
    if (!tag) return std::unexpected(tag.error());
    auto meeting = A::uuid(arguments, "meeting_id");
    if (!meeting) return std::unexpected(meeting.error());
    return AssistantRequest::addTag(**tag, *meeting, std::move(agent), id, now);
}

}  // namespace

// The checks run from general to particular: known tool, write access, readable arguments, valid
// request, visible meeting. Nothing is filed unless the request gets through all of them.
AssistantTools::Result AssistantTools::change(std::string_view name, const Arguments& arguments) {
    const std::vector<std::string>& names = writeToolNames();
    // This must come before build, which would take an unknown name for a tag request.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return std::unexpected(AssistantToolError::tool(fmt::format("Unknown tool: {}", name)));
    }
    // Asked before the arguments are read, so a call without write access gets this answer even
    // when its arguments are bad too.
    if (!writeAccess()) {
        return std::unexpected(AssistantToolError::tool(std::string(changesOffMessage)));
    }
    Built request = build(name, arguments, agentName, clock_->now());
    if (!request) {
        return std::unexpected(request.error());
    }
    if (auto valid = request->validate(); !valid) {
        return std::unexpected(AssistantToolError::tool(valid.error().reason));
    }
    // A term may be filed without a meeting; then there is nothing to look up.
    if (request->meetingID) {
        if (auto meeting = visibleMeeting(*request->meetingID); !meeting) {
            return std::unexpected(meeting.error());
        }
    }
    return file(*request);
}

// Saves the request, then waits for its answer by id. A failure to save and a rejection are
// errors; an applied change and an unanswered one are both normal output, told apart by the
// "status" field.
AssistantTools::Result AssistantTools::file(const AssistantRequest& request) {
    if (auto filed = requests_.enqueue(request); !filed) {
        // The error may hold something other than a QueueError; get_if then gives null and the
        // general message below is used.
        const auto* queue = std::get_if<AssistantRequestQueue::QueueError>(&filed.error());
        if (queue && queue->kind == AssistantRequestQueue::QueueError::Kind::duplicate) {
            return std::unexpected(AssistantToolError::tool("That request was already filed."));
        }
        if (queue && queue->kind == AssistantRequestQueue::QueueError::Kind::full) {
            return std::unexpected(AssistantToolError::tool(std::string(queueFullMessage)));
        }
        return std::unexpected(AssistantToolError::tool("Nolt could not save the request: " +
                                                        AssistantRequestQueue::describe(filed.error())));
    }
    const std::string id = request.id.text();
    // Looks every 0.1 seconds until a result turns up or writeTimeout runs out; no result means
    // queued, not failed.
    if (std::optional<AssistantRequestResult> result =
            requests_.waitForResult(request.id, writeTimeout, kResultPollInterval, *waitClock, pause)) {
        // Any status other than rejected is reported as applied.
        if (result->status == AssistantRequestResult::Status::rejected) {
            return std::unexpected(AssistantToolError::tool("Nolt did not apply the change: " +
                                                            result->reason.value_or("no reason given")));
        }
        const std::string summary = result->summary.value_or("Applied.");
        return Output{"Done: " + summary + " The person can undo this in Nolt \u2192 Settings \u2192 Assistant.",
                      MCPValue::object({{"status", "applied"}, {"request_id", id}, {"summary", summary}})};
    }
    // The text asks not to file again because a second call would get a new random id and so be a
    // different request.
    return Output{
        "Queued. Nolt is not answering right now (it may not be running), so the change is saved and Nolt "
        "applies it the next time it runs. The person will see it under Settings \u2192 Assistant \u2192 "
        "Recent changes by assistants. Do not file it again. (request_id " +
            id + ")",
        MCPValue::object({{"status", "queued"}, {"request_id", id}})};
}

}  // namespace nolt
