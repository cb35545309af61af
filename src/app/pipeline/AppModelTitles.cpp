// Title suggestions for handed-off recordings: a subject asked of the person's local writer
// and stored as the meeting's suggestion, never as its title.
#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/RecordingTitlePrompt.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/async/Awaitables.h"

namespace nolt {

// Returns true only after the suggestion has been passed to the store. Each refusal, failed
// request or overtaken answer gives false and leaves the meeting as it was.
Task<bool> AppModel::suggestRecordingTitle(UUID meetingID, ModelChoice choice) {
    if (!ImportProcessingPolicy::allowsWriting(choice)) co_return false;
    if (services_.store.settings().get().device.writing != choice) co_return false;
    const Meeting* meeting = services_.store.meeting(meetingID);
    // Only a meeting that still has its default title and already has written notes is worth a
    // request.
    if (!meeting || !RecordingTitlePresentation::isDefault(*meeting) || meeting->enhancedNotes.empty()) co_return false;
    // Copies of what the request is based on, compared with the stored meeting once the answer is
    // in.
    const std::string title = meeting->title;
    const std::string notes = meeting->enhancedNotes;
    const std::string transcript = meeting->transcript();

    std::string instructions(RecordingTitlePrompt::instructions());
    std::string source = RecordingTitlePrompt::source(notes, transcript);
    // A placeholder that either branch below overwrites.
    std::expected<AIResult, AIError> answer = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (choice.provider() == AIProvider::systemLanguageModel) {
        answer = co_await OnDeviceWriter::answerOnDevice(std::move(instructions), std::move(source));
    } else {
        answer = co_await services_.ai.complete(std::move(instructions), std::move(source), choice);
    }
    if (!answer) co_return false;

    // A rename, a rewrite, a transcript edit or another writer chosen meanwhile wins over a late
    // answer.
    const bool stopped = co_await cancelled();
    if (stopped || services_.store.settings().get().device.writing != choice) co_return false;
    const std::optional<std::string> subject = RecordingTitlePresentation::validatedSuggestion(answer->text);
    if (!subject) co_return false;
    // Looked up again, because the meeting may have been changed or deleted during the waits and
    // the earlier pointer cannot be relied on.
    const Meeting* current = services_.store.meeting(meetingID);
    if (!current || current->title != title || current->enhancedNotes != notes || current->transcript() != transcript) {
        co_return false;
    }
    services_.store.modify(
        meetingID, [&](Meeting& stored) { stored.titleSuggestion = *subject == stored.title ? std::nullopt : subject; },
        MeetingStore::SaveTiming::immediate);
    co_return true;
}

}  // namespace nolt
