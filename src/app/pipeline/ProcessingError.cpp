/*
 * Builds one error value per reason a run can stop and turns it into a std::error_code for the
 * log. The factories pair a kind with its sentence, and only of() also stores an engine error.
 * code() then picks one of three categories from the kind and that stored error.
 */
#include "app/pipeline/ProcessingError.h"

#include <string>

#include "app/importcenter/ImportProcessingPolicy.h"

namespace nolt {

namespace {

class Category final : public std::error_category {
public:
    // Keeps the pointer, not a copy, so the name must be a literal or live as long as the
    // category.
    explicit Category(const char* name) : name_(name) {}
    const char* name() const noexcept override { return name_; }
    std::string message(int code) const override { return std::string(name_) + " " + std::to_string(code); }

private:
    const char* name_;
};

const std::error_category& processingCategory() {
    // Error categories are compared by address, so there must be one static object per domain.
    static const Category category("nolt.processing");
    return category;
}

const std::error_category& aiCategory() {
    static const Category category("nolt.ai");
    return category;
}

}  // namespace

ProcessingError ProcessingError::cancelled() { return {Kind::cancelled, std::string(cancelledMessage), {}}; }

ProcessingError ProcessingError::budgetPaused(std::string sentence) {
    return {Kind::budgetPaused, std::move(sentence), {}};
}

ProcessingError ProcessingError::writerStopped(std::string_view reason) {
    std::string text(reason);
    // Named after the button the meeting then offers.
    text += " Your transcript and rough notes are saved; choose Create notes when ready.";
    return {Kind::writerStopped, std::move(text), {}};
}

ProcessingError ProcessingError::notLocal() {
    return {Kind::notLocal, std::string(ImportProcessingPolicy::pausedMessage), {}};
}

ProcessingError ProcessingError::noteChanged() {
    return {Kind::noteChanged, std::string(ImportProcessingPolicy::noteChangedMessage), {}};
}

ProcessingError ProcessingError::outsideRecording() {
    return {Kind::outsideRecording, std::string(outsideRecordingMessage), {}};
}

ProcessingError ProcessingError::of(AIError error) {
    // The sentence is taken first, because the next line moves the error away.
    std::string text = error.message();
    return {Kind::ai, std::move(text), std::move(error)};
}

std::error_code ProcessingError::code() const {
    // One is added because code 0 means success: cancelled is 1, writerStopped 3. The numbers
    // follow the order of Kind, so a case inserted in the middle shifts the later ones.
    if (kind != Kind::ai) return std::error_code(static_cast<int>(kind) + 1, processingCategory());
    // A file error whose number is 0 falls through to the kind of the AI error.
    if (aiError && aiError->fileError && aiError->fileError->errorNumber != 0) {
        return std::error_code(aiError->fileError->errorNumber, std::generic_category());
    }
    return std::error_code(aiError ? static_cast<int>(aiError->kind) + 1 : 0, aiCategory());
}

}  // namespace nolt
