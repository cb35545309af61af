/*
 * Works out which transcription engine and note writer to recommend for one computer. make() finds
 * the profile's tier and settles transcription first, because its download counts against the disk
 * space left for a writer. It then turns the tier's writer IDs into options, drops and sorts them,
 * and picks the chosen one by separate rules. The remaining functions put the finished plan into
 * words.
 */
#include "app/speech/LocalAIPlan.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/speech/WhisperModelName.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Case = LocalWriterOption::Kind::Case;
constexpr std::string_view kSystemWriterModel = "apple-foundation-models";

struct Transcription {
    ModelChoice choice;
    std::string name;
    double downloadGB = 0;
};

// The analyzer is picked only when the environment has it; otherwise its ID falls through to
// on-device speech, as any unlisted ID does. A v3 model that is already downloaded counts as 0, so
// it takes nothing from the disk budget.
Transcription transcriptionFor(const std::string& speechID, double size, const LocalAIEnvironment& environment) {
    if (speechID == "parakeet-v3-coreml" || speechID == "parakeet-ultra-coreml") {
        return {ModelChoice(AIProvider::whisper, "v3"), std::string(WhisperModelName::v3),
                environment.whisperV3Downloaded ? 0 : size};
    }
    if (speechID == "apple-speechtranscriber" && environment.speechAnalyzerAvailable) {
        return {ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"), "PocketSphinx speech (built in)", size};
    }
    return {ModelChoice(AIProvider::onDevice, "auto"), "On-device speech (built in)", size};
}

// The first option that `accepts`, by id.
template <class Accepts>
std::optional<std::string> firstWhere(const std::vector<LocalWriterOption>& options, Accepts accepts) {
    const auto found = std::find_if(options.begin(), options.end(), accepts);
    if (found == options.end()) return std::nullopt;
    return found->id;
}

}  // namespace

std::map<std::string, std::int64_t> LocalAIEnvironment::partialDownloads(const LocalModelStore& store,
                                                                         const ModelRecommendations& table) {
    std::map<std::string, std::int64_t> partial;
    for (const ModelRecommendations::Engine& engine : table.embeddedWriters()) {
        // Relies on embeddedWriters() listing only engines that have a gguf file. A partial file
        // that is missing or empty makes no entry, so an entry in the map is always above zero.
        const std::int64_t bytes = store.size(store.partialFile(*engine.gguf)).value_or(0);
        if (bytes > 0) partial[engine.id] = bytes;
    }
    return partial;
}

LocalAIPlan LocalAIPlan::make(const HardwareProfile& profile, const LocalAIEnvironment& environment,
                              const ModelRecommendations& recommendations) {
    const ModelRecommendations::Tier* found = recommendations.tier(profile);
    // A profile that matches no tier gets the last one, so the table must hold at least one tier:
    // back() on an empty list is undefined.
    const ModelRecommendations::Tier& tier = found ? *found : recommendations.tiers.back();
    // This system has neither the platform's speech analyzer nor its language model, so the
    // tier's overrides for such systems hold.
    const std::string speechID = tier.batchSpeechOverride.value_or(tier.batchSpeech);
    const auto speech = recommendations.speech.find(speechID);
    const double speechSize = speech == recommendations.speech.end() ? 0 : speech->second.downloadGB;
    const Transcription transcription = transcriptionFor(speechID, speechSize, environment);

    // An override replaces the default and the optional writer as a pair. If it names no optional
    // writer there is none, even when the tier itself has one.
    const std::optional<std::string> defaultID =
        tier.writerOverride ? tier.writerOverride->defaultWriter : tier.writerDefault;
    const std::optional<std::string> optionalID =
        tier.writerOverride ? tier.writerOverride->optional : tier.writerOptional;
    std::vector<std::string> candidates;
    if (defaultID) candidates.push_back(*defaultID);
    if (optionalID) candidates.push_back(*optionalID);
    candidates.insert(candidates.end(), tier.writerFallbacks.begin(), tier.writerFallbacks.end());

    const std::set<std::string> ollamaTags =
        environment.ollamaModels
            ? std::set<std::string>(environment.ollamaModels->begin(), environment.ollamaModels->end())
            : std::set<std::string>{};
    const bool runtimeUsable = environment.embeddedRuntimeAvailable;
    // Asks for twice the combined download plus 5 GB: with 2 GB for speech and 4 GB for the
    // writer, 2 * 6 + 5 = 17 GB must be free. Nothing to download, or unknown free space, counts
    // as fitting.
    auto fits = [&](double downloadGB) {
        const double total = transcription.downloadGB + downloadGB;
        if (!(total > 0) || !profile.freeDiskGB) return true;
        return 2 * total + 5 <= *profile.freeDiskGB;
    };

    std::vector<LocalWriterOption> options;
    std::set<std::string> seen;
    for (const std::string& id : candidates) {
        // The same ID can be, say, both the optional writer and a fallback; its first place
        // counts.
        if (!seen.insert(id).second) continue;
        const auto engineAt = recommendations.writers.find(id);
        if (engineAt == recommendations.writers.end()) continue;
        const ModelRecommendations::Engine& engine = engineAt->second;
        const bool isDefault = defaultID && id == *defaultID;
        const bool builtIn = runtimeUsable && engine.gguf;
        // With a usable runtime, an engine that has a gguf file is offered as built in, even if it
        // has an Ollama tag too. The tag then adds a second option only when Ollama already holds
        // the model.
        if (builtIn) {
            LocalWriterOption option{id, {Case::embedded, id}, engine.displayName};
            option.alreadyInstalled = environment.embeddedModels.contains(id);
            option.isTierDefault = isDefault;
            if (!option.alreadyInstalled) {
                const auto partial = environment.embeddedPartialBytes.find(id);
                // Capped at the full size, so the remainder cannot go negative nor the fraction
                // pass 1. With 1 GB kept of a 4 GB file, 3 GB remain and the fraction is 0.25.
                const std::int64_t kept = std::min(
                    partial == environment.embeddedPartialBytes.end() ? 0 : partial->second, engine.gguf->sizeBytes);
                option.downloadGB = static_cast<double>(engine.gguf->sizeBytes - kept) / 1e9;
                if (kept > 0)
                    option.resumeFraction = static_cast<double>(kept) / static_cast<double>(engine.gguf->sizeBytes);
            }
            option.fitsOnDisk = fits(option.downloadGB);
            options.push_back(std::move(option));
        }
        if (!engine.ollamaTag) continue;
        const std::string& tag = *engine.ollamaTag;
        const bool inOllama = ollamaTags.contains(tag);
        if (builtIn) {
            if (inOllama) {
                // The prefix keeps this ID apart from the built-in option's, and label()
                // recognizes it. It is never the tier default, since the built-in twin carries
                // that mark.
                options.push_back(
                    {"ollama:" + tag, {Case::ollama, tag}, engine.displayName, 0, true, false, true, std::nullopt});
            }
            continue;
        }
        const double downloadGB = inOllama ? 0 : engine.downloadGB;
        options.push_back({id,
                           {Case::ollama, tag},
                           engine.displayName,
                           downloadGB,
                           inOllama,
                           isDefault,
                           fits(downloadGB),
                           std::nullopt});
    }

    // This list drives both the filter and the sort below. With default "a", optional "b" and
    // fallback "c" it holds the system writer, "a" and "b", so "c" stays only if it is already
    // installed. The optional writer may appear twice; the search stops at its first place.
    std::vector<std::string> preferred{std::string(kSystemWriterModel)};
    if (const auto other = std::find_if(candidates.begin(), candidates.end(),
                                        [](const std::string& id) { return id != kSystemWriterModel; });
        other != candidates.end()) {
        preferred.push_back(*other);
    }
    if (optionalID) preferred.push_back(*optionalID);
    // An ID not in the list gets the list's length, which puts it after the listed ones. The extra
    // 100 moves Ollama options behind all built-in ones when the runtime is usable: the list has
    // at most three entries, so other positions never pass 3.
    auto position = [&](const LocalWriterOption& option) {
        const auto at = std::find(preferred.begin(), preferred.end(), option.id);
        const auto index = static_cast<int>(at - preferred.begin());
        return index + (option.kind.kind == Case::ollama && runtimeUsable ? 100 : 0);
    };
    std::erase_if(options, [&](const LocalWriterOption& option) {
        return !option.alreadyInstalled && std::find(preferred.begin(), preferred.end(), option.id) == preferred.end();
    });
    // The sort must be stable, so that options with equal positions keep the order of the
    // candidates.
    std::stable_sort(options.begin(), options.end(),
                     [&](const LocalWriterOption& a, const LocalWriterOption& b) { return position(a) < position(b); });

    // The choice falls through five steps: a built-in model already downloaded, the tier's default
    // if built in and fitting, an installed Ollama model, the first option that fits, and last the
    // first option even if it is too large. It stays empty only when there are no options.
    std::optional<std::string> chosen = firstWhere(
        options, [](const LocalWriterOption& o) { return o.kind.kind == Case::embedded && o.alreadyInstalled; });
    if (!chosen) {
        chosen = firstWhere(options, [](const LocalWriterOption& o) {
            return o.kind.kind == Case::embedded && o.isTierDefault && o.fitsOnDisk;
        });
    }
    if (!chosen) chosen = firstWhere(options, [](const LocalWriterOption& o) { return o.alreadyInstalled; });
    if (!chosen) chosen = firstWhere(options, [](const LocalWriterOption& o) { return o.fitsOnDisk; });
    if (!chosen && !options.empty()) chosen = options.front().id;

    return LocalAIPlan{tier.id,
                       profile.summary(),
                       transcription.choice,
                       transcription.name,
                       transcription.downloadGB,
                       environment.speechAnalyzerAvailable,
                       std::move(options),
                       std::move(chosen),
                       tier.userMessage};
}

std::string LocalWriterOption::plainLabel() const { return label(true); }

std::string LocalWriterOption::briefLabel() const { return label(false); }

std::string LocalWriterOption::label(bool sized) const {
    std::string base = displayName;
    // A closing bracket in the name is cut so that the label does not end in two: "Model 8B (Q4)"
    // becomes "Model 8B". A name with brackets only in the middle is left whole.
    if (base.ends_with(')')) {
        const std::size_t open = base.find('(');
        if (open != std::string::npos)
            base = std::string(Whitespace::trimmed(base.substr(0, open), Whitespace::Set::whiteSpace));
    }
    switch (kind.kind) {
        case Case::ollama:
            // Tested before alreadyInstalled, because options with this prefix are installed too
            // and would otherwise get the general wording.
            if (id.starts_with("ollama:")) return base + " in my Ollama (already downloaded)";
            if (alreadyInstalled) return base + " (already downloaded)";
            break;
        case Case::embedded:
            if (alreadyInstalled) return base + " (downloaded)";
            if (resumeFraction) {
                // The cast cuts rather than rounds, so a fraction of 0.999 reads 99% and not 100%.
                const int percent = static_cast<int>(*resumeFraction * 100);
                if (!sized) return fmt::format("{} ({}% downloaded)", base, percent);
                return fmt::format("{} ({}, {}% downloaded)", base, LocalAIPlan::formatGB(downloadGB), percent);
            }
            break;
    }
    if (!sized) return base;
    return base + " (" + LocalAIPlan::formatGB(downloadGB) + ", better on long meetings)";
}

std::string LocalAIPlan::formatGB(double gigabytes) {
    // Below 1 a decimal is kept, since rounding would show 0.4 as 0. From 1 up whole numbers do:
    // 2.5 becomes "3 GB".
    if (gigabytes < 1) return fmt::format("{:.1f} GB", gigabytes);
    return fmt::format("{} GB", static_cast<long long>(std::round(gigabytes)));
}

std::string LocalAIPlan::recommendationLine() const {
    std::string line = "For your computer (" + machine + ") we recommend: Transcription — " + transcriptionName +
                       (transcriptionDownloadGB > 0 ? "" : " (no download)");
    line += " · Notes — ";
    // make() has sorted the options, so the front one ranks highest; chosen is a separate pick and
    // is not used here.
    line += writerOptions.empty() ? "your own typing plus the transcript" : writerOptions.front().briefLabel();
    return line;
}

}  // namespace nolt
