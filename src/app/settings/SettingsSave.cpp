/*
 * Makes one pass over a settings draft in which later checks read what earlier steps have cleaned:
 * the default template is looked up in the validated list, and the model ids are tested for
 * emptiness after trimming. A step that refuses returns the sentence to show, and an empty
 * optional means the pass reached its end.
 */
#include "app/settings/SettingsSave.h"

#include "app/speech/PersonalVocabulary.h"
#include "core/model/NoteTemplate.h"
#include "core/text/CountText.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt::SettingsSave {

namespace {

void trim(std::string& text) { text = std::string(Whitespace::trimmed(text)); }

// Also catches a price that is not a number.
void clamp(double& price) {
    // Comparisons with NaN are false, so the negated test catches NaN as well as -1, where `price
    // < 0` would let NaN through.
    if (!(price >= 0)) price = 0;
}

}  // namespace

std::string vocabularyMessage() {
    return "Use no more than " + CountText::grouped(maximumVocabularyTerms) + " vocabulary entries.";
}

std::optional<std::string> prepare(AppSettings& draft, std::string_view vocabularyText) {
    SyncedPreferences& synced = draft.synced;
    std::optional<std::vector<NoteTemplate>> templates = NoteTemplate::validatedForSaving(synced.noteTemplates);
    if (!templates) return NoteTemplate::limitsMessage();
    synced.noteTemplates = std::move(*templates);
    // Checked against the list just stored above, so an id that stays names a template saved along
    // with it.
    if (synced.defaultNoteTemplateID && std::ranges::none_of(synced.noteTemplates, [&](const NoteTemplate& kept) {
            return kept.id == *synced.defaultNoteTemplateID;
        })) {
        synced.defaultNoteTemplateID.reset();
    }

    std::vector<std::string> terms = PersonalVocabulary::parse(vocabularyText);
    // Exactly 100 terms pass; 101 are refused before the draft's old vocabulary is replaced.
    if (terms.size() > maximumVocabularyTerms) return vocabularyMessage();
    synced.vocabulary = std::move(terms);

    DevicePreferences& device = draft.device;
    for (std::string* text : {&device.writing.model, &device.transcription.model, &device.comparison.model,
                              &device.claudeCLIPath, &device.codexCLIPath}) {
        trim(*text);
    }
    // Has to follow the trim: an id of three spaces is empty by now and is refused.
    if (device.writing.model.empty()) return std::string(missingWritingModel);
    if (device.transcription.model.empty()) return std::string(missingTranscriptionModel);
    if (device.comparison.model.empty()) return std::string(missingComparisonModel);

    for (double* price : {&device.writingPrice.inputPerMillion, &device.writingPrice.outputPerMillion,
                          &device.comparisonPrice.inputPerMillion, &device.comparisonPrice.outputPerMillion,
                          &device.transcriptionPrice.transcriptionPerMinute}) {
        clamp(*price);
    }
    return std::nullopt;
}

}  // namespace nolt::SettingsSave
