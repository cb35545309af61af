#include "SavedAudioPlaybackFacade.h"

namespace nolt {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

SavedAudioPlaybackFacade::SavedAudioPlaybackFacade(SavedAudioPlayback& playback, SavedAudioActions& actions,
                                                   QObject* parent)
    : QObject(parent), playback_(playback), actions_(actions) {
    subscriptions_ += playback_.source.observe([this](const auto&) { emit changed(); });
    subscriptions_ += playback_.isPlaying.observe([this](bool) { emit changed(); });
    subscriptions_ += playback_.error.observe([this](const auto&) { emit changed(); });
}

QString SavedAudioPlaybackFacade::meetingID() const {
    const std::optional<SavedAudioSource>& source = playback_.source.get();
    return source ? q(source->meetingID.text()) : QString();
}

QString SavedAudioPlaybackFacade::title() const {
    const std::optional<SavedAudioSource>& source = playback_.source.get();
    return source ? q(source->title) : QString();
}

QString SavedAudioPlaybackFacade::error() const {
    const std::optional<std::string>& error = playback_.error.get();
    return error ? q(*error) : QString();
}

// Asking again for the loaded source is what pauses or resumes it.
void SavedAudioPlaybackFacade::toggle() {
    const std::optional<SavedAudioSource> source = playback_.source.get();
    if (!source) return;
    if (source->segment) {
        actions_.play(*source->segment, source->meetingID);
    } else {
        actions_.playRecording(source->artifactID, source->meetingID);
    }
}

}  // namespace nolt
