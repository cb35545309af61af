/*
 * Turns a plan and an optional writer into the ordered steps the setup runner performs.
 * Transcription comes first, then the writer's model, and the test note last, since it needs the
 * model in place. Each step carries in its kind the choice or name its action will be given, while
 * its title is only for display. A Whisper plan with live captions and an Ollama writer gives five
 * steps; one without captions and with an embedded writer gives three.
 */
#include "app/writers/PrivateSetupPlanner.h"

#include <cmath>

#include "app/writers/EmbeddedLlamaRuntime.h"

namespace nolt {

// The ids are string literals, so the view stays valid after the step is gone. steps() adds each
// kind at most once, which keeps ids unique within a list.
std::string_view PrivateSetupStep::id() const {
    switch (kind.kind) {
        case Kind::Case::transcription: return "transcription";
        case Kind::Case::systemSpeechAnalyzer: return "appleSpeech";
        case Kind::Case::writerRuntime: return "writerRuntime";
        case Kind::Case::writerModel: return "writerModel";
        case Kind::Case::embeddedModel: return "embeddedModel";
        case Kind::Case::verify: return "verify";
    }
    return "verify";
}

namespace PrivateSetupPlanner {

namespace {

using Case = PrivateSetupStep::Kind::Case;

PrivateSetupStep step(PrivateSetupStep::Kind kind, std::string title) {
    return {std::move(kind), std::move(title), PrivateSetupStep::State::pending()};
}

// The defaults let each kind fill in only what it uses: a choice for transcription and verify, a
// name and size for the model downloads, nothing for the rest.
PrivateSetupStep::Kind kind(Case which, ModelChoice choice = {}, std::string name = {}, double downloadGB = 0) {
    return {which, std::move(choice), std::move(name), downloadGB};
}

// Being installed takes precedence over a partial download. A resume fraction of 0.5 reads "50%
// done" and is used for embedded writers only; the others show the full download size.
std::string modelTitle(const std::string& name, const LocalWriterOption& writer) {
    if (writer.alreadyInstalled) return "Use " + name + ", already downloaded";
    if (writer.kind.kind == LocalWriterOption::Kind::Case::embedded && writer.resumeFraction) {
        const auto percent = static_cast<long long>(std::trunc(*writer.resumeFraction * 100));
        return "Finish downloading " + name + " for notes (" + std::to_string(percent) + "% done)";
    }
    return "Download " + name + " for notes (" + LocalAIPlan::formatGB(writer.downloadGB) + ")";
}

}  // namespace

ModelChoice writerChoice(const LocalWriterOption& writer) {
    switch (writer.kind.kind) {
        case LocalWriterOption::Kind::Case::ollama: return {AIProvider::ollama, writer.kind.value};
        case LocalWriterOption::Kind::Case::embedded: return {AIProvider::embeddedLlama, writer.kind.value};
    }
    return {AIProvider::embeddedLlama, writer.kind.value};
}

std::vector<PrivateSetupStep> steps(const LocalAIPlan& plan, const std::optional<LocalWriterOption>& writer) {
    std::vector<PrivateSetupStep> steps;
    const AIProvider transcriber = plan.transcription.provider();
    if (transcriber == AIProvider::whisper) {
        // A download size of 0 changes only the title to "Load"; the step is still added, so the
        // model is prepared either way.
        steps.push_back(step(kind(Case::transcription, plan.transcription),
                             plan.transcriptionDownloadGB > 0
                                 ? "Download " + plan.transcriptionName + " for transcription (" +
                                       LocalAIPlan::formatGB(plan.transcriptionDownloadGB) + ")"
                                 : "Load " + plan.transcriptionName + " for transcription"));
        if (plan.liveCaptions)
            steps.push_back(step(kind(Case::systemSpeechAnalyzer), "Get the system speech model for live captions"));
    } else if (transcriber == AIProvider::systemSpeechAnalyzer) {
        steps.push_back(step(kind(Case::systemSpeechAnalyzer), "Get the system speech model"));
    }
    // With another transcription provider and no writer, the list is empty.
    if (!writer) return steps;

    const std::string& value = writer->kind.value;
    switch (writer->kind.kind) {
        case LocalWriterOption::Kind::Case::ollama:
            // Comes before the model step, because this check can find the model already present
            // and mark that step as done.
            steps.push_back(step(kind(Case::writerRuntime), "Check that Ollama is running"));
            steps.push_back(step(kind(Case::writerModel, {}, value, writer->downloadGB), modelTitle(value, *writer)));
            break;
        case LocalWriterOption::Kind::Case::embedded:
            // The kind keeps the engine id, which the download action receives; only the title
            // uses the short display name.
            steps.push_back(step(kind(Case::embeddedModel, {}, value, writer->downloadGB),
                                 modelTitle(EmbeddedLlamaRuntime::shortName(writer->displayName), *writer)));
            break;
    }
    steps.push_back(step(kind(Case::verify, writerChoice(*writer)), "Write a short test note on this computer"));
    return steps;
}

}  // namespace PrivateSetupPlanner

}  // namespace nolt
