/*
 * Builds the sentences about a model from two lookups by engine, its label and its approximate
 * size, around one shared name phrase. An engine without a label is called just "the speaker
 * model", so that phrase must read well in the middle of every sentence.
 */
#include "app/speakers/SpeakerModelProgress.h"

namespace nolt::SpeakerModelProgress {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

std::string_view label(SpeakerEngine engine) {
    switch (engine) {
        case SpeakerEngine::offlineVBx: return "";
        case SpeakerEngine::lsEEND: return "LS-EEND";
        case SpeakerEngine::sortformer: return "NVIDIA Sortformer";
        case SpeakerEngine::nemotron3: return "NVIDIA Nemotron 3";
    }
    // Reached only by a value outside the enumerators; modelName() then falls back to its general
    // wording.
    return "";
}

std::string_view size(SpeakerEngine engine) {
    switch (engine) {
        case SpeakerEngine::offlineVBx: return "about 21 MB";
        case SpeakerEngine::lsEEND: return "about 85 MB";
        case SpeakerEngine::sortformer: return "about 235 MB";
        case SpeakerEngine::nemotron3: return "about 200 MB";
    }
    return "";
}

}  // namespace

std::string modelName(SpeakerEngine engine) {
    const std::string_view name = label(engine);
    return name.empty() ? "the speaker model" : "the " + std::string(name) + " speaker model";
}

std::string downloadingMessage(SpeakerEngine engine) {
    return "Downloading " + modelName(engine) + " (" + std::string(size(engine)) + ", one time)" +
           std::string(kEllipsis);
}

std::string loadingMessage(SpeakerEngine engine) { return "Loading " + modelName(engine) + std::string(kEllipsis); }

std::string failureMessage(SpeakerEngine engine, std::string_view reason) {
    // The reason lands mid-sentence and the full stop is added here, so it should come without one
    // of its own.
    return "Could not prepare " + modelName(engine) + ": " + std::string(reason) +
           ". Check your connection and try again; nothing in this meeting changed.";
}

}  // namespace nolt::SpeakerModelProgress
