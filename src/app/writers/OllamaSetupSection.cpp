/*
 * Keeps the sheet's state in step with the service: a check asks for the version and then the
 * models, and a download pulls the recommended model and ends with the same check. Every change
 * edits a copy of the state and publishes it in one go. Checks and downloads run in separate
 * scopes, so stopping a download leaves a running recheck alone. The choices of use write to the
 * draft they are given, while the notice about them is set by a separate call.
 */
#include "app/writers/OllamaSetupSection.h"

#include <algorithm>
#include <utility>

namespace nolt {

bool OllamaSetupSection::State::recommendedReady() const {
    return std::ranges::any_of(models, [](const OllamaModel& model) {
        // The tag must match in full: another variant of the same model does not count, nor does
        // an entry that is not local.
        return model.name == OllamaClient::kRecommendedTag && model.isLocal();
    });
}

std::string OllamaSetupSection::State::serviceLine() const {
    if (version) return "Running locally \u00b7 version " + *version;
    return "Install and open Ollama, then recheck its local service.";
}

std::optional<std::string> OllamaSetupSection::State::downloadedModelsLine() const {
    if (models.empty()) return std::nullopt;
    std::string line = "Downloaded models: ";
    bool first = true;
    for (const OllamaModel& model : models) {
        if (!model.isLocal()) continue;
        // A flag rather than the position decides the comma, since skipped models may come first
        // in the list.
        if (!first) line += ", ";
        line += model.name;
        first = false;
    }
    return line;
}

OllamaSetupSection::OllamaSetupSection(MainLoop& loop, OllamaClient& client)
    : client_(client), checks_(loop), pulls_(loop) {}

// An edit that touches several fields reaches observers as one new value, so they don't see a
// half-made change.
void OllamaSetupSection::change(const std::function<void(State&)>& edit) {
    State next = state.get();
    edit(next);
    state.set(std::move(next));
}

void OllamaSetupSection::refresh() { checks_.spawn(check()); }

Task<void> OllamaSetupSection::check() {
    change([](State& s) {
        s.checking = true;
        s.issue.reset();
    });
    auto version = co_await client_.version();
    // Either request can fill this. If the version arrives but the list fails, the whole check
    // counts as failed and the version is cleared too.
    std::optional<AIError> failure;
    std::vector<OllamaModel> models;
    if (version) {
        auto listed = co_await client_.installedModels();
        if (listed)
            models = std::move(*listed);
        else
            failure = std::move(listed.error());
    } else {
        failure = std::move(version.error());
    }
    change([&](State& s) {
        if (failure) {
            s.version.reset();
            s.models.clear();
            s.issue = failure->message();
        } else {
            s.version = *version;
            s.models = std::move(models);
        }
        s.checking = false;
    });
}

void OllamaSetupSection::downloadModel() {
    // One download at a time: pulling is set before the task is spawned, so a second call returns
    // here.
    if (state.get().pulling) return;
    change([](State& s) {
        s.pulling = true;
        s.pullStatus = "Starting download\u2026";
        s.pullFraction.reset();
        s.issue.reset();
    });
    pulls_.spawn(pull());
}

void OllamaSetupSection::cancelDownload() { pulls_.stopAll(); }

Task<void> OllamaSetupSection::pull() {
    // The whole model's progress, over every layer the service reports.
    OllamaPullProgress tally;
    // The lambda refers to the tally in this coroutine's frame, which stays alive while the pull
    // is awaited below.
    auto progress = [this, &tally](const OllamaPullLine& line) {
        tally.add(line);
        change([&](State& s) {
            s.pullStatus = tally.text();
            s.pullFraction = tally.fraction();
        });
    };
    auto pulled = co_await client_.pullModel(std::string(OllamaClient::kRecommendedTag), progress);
    if (pulled) {
        // The progress stays on screen until the new model list is in.
        co_await check();
    } else {
        // A cancelled pull gets its own sentence; other failures show the error's message.
        const std::string issue = pulled.error().isCancelled() ? "Download cancelled. Recheck before trying again."
                                                               : pulled.error().message();
        change([&](State& s) { s.issue = issue; });
    }
    // Cleared last on both paths, so canRecheck, canDownload and canChoose stay false through the
    // closing check. An issue that this check reported is kept.
    change([](State& s) { s.pulling = false; });
}

void OllamaSetupSection::useForNotes(AppSettings& draft) {
    draft.device.writing = ModelChoice(AIProvider::ollama, std::string(OllamaClient::kRecommendedTag));
}

void OllamaSetupSection::useForTranscription(AppSettings& draft) {
    draft.device.transcription = ModelChoice(AIProvider::ollama, std::string(OllamaClient::kRecommendedTag));
}

void OllamaSetupSection::chose(Use use) {
    const std::string model(OllamaClient::kRecommendedTag);
    const std::string what = use == Use::notes ? "now writes your meeting notes" : "now transcribes your recordings";
    change([&](State& s) { s.notice = model + " in Ollama " + what + ". Choose Save settings to keep it."; });
}

}  // namespace nolt
