#include "app/detail/MeetingDetailParts.h"

#include <utility>

#include "app/recorder/RecordingTitlePresentation.h"

namespace nolt {

namespace {

std::function<void(std::string)> alertOf(const MeetingDetailParts::Services& services) {
    if (services.alert) return services.alert;
    return [&model = services.model](std::string text) { model.alert.set(std::move(text)); };
}

}  // namespace

MeetingDetailParts::MeetingDetailParts(Services services)
    : services_(std::move(services)),
      alert_(alertOf(services_)),
      savedAudio({.store = services_.store,
                  .files = services_.files,
                  .playback = services_.playback,
                  .groups = {},
                  .alert = alert_}),
      evidence({.loop = services_.loop,
                .store = services_.store,
                .files = services_.files,
                .clock = services_.loop.clock(),
                .playback = services_.playback,
                .clips = services_.clips,
                .choose = services_.choose,
                .alert = alert_}),
      meetingFiles({.loop = services_.loop,
                    .workers = services_.workers,
                    .store = services_.store,
                    .files = services_.files,
                    .clock = services_.loop.clock(),
                    .chooseFolder = services_.choose,
                    .chooseFiles = services_.chooseFiles,
                    .extract = services_.extract,
                    .openFile = services_.openFile,
                    .alert = alert_}),
      // The model's own request, as the pane asks it for the shown meeting.
      titles({.store = services_.store,
              .occupied =
                  [&model = services_.model] {
                      return model.busyID.get() || model.activeID.get() || model.startingID.get() ||
                             model.stoppingID.get();
                  },
              .setBusy = [&model = services_.model](std::optional<UUID> id) { model.busyID.set(id); },
              .suggest = [&model = services_.model](UUID id,
                                                    ModelChoice choice) { return model.suggestRecordingTitle(id, std::move(choice)); },
              .hasDefaultTitle = &RecordingTitlePresentation::isDefault,
              .alert = alert_}),
      moments({.store = services_.store, .files = services_.files, .playback = services_.playback, .alert = alert_}) {}

MeetingDetailServices MeetingDetailParts::services() {
    return MeetingDetailServices{
        .loop = services_.loop,
        .model = services_.model,
        .store = services_.store,
        .window = services_.window,
        .files = services_.files,
        .savedAudio = savedAudio,
        .playback = services_.playback,
        .evidence = evidence,
        .meetingFiles = meetingFiles,
        .briefs = services_.briefs,
        .titles = titles,
        .moments = moments,
        .copyText = services_.copyText,
    };
}

MainWindow::Hooks MeetingDetailParts::windowHooks() {
    MainWindow::Hooks hooks;
    hooks.playedPassages = [this](const UUID& meetingID) { return evidence.playedEvidenceIDs(meetingID); };
    hooks.playingPassage = [this] { return savedAudio.playbackSegmentID(); };
    hooks.hasSavedAudio = [this](const TranscriptSegment& passage, const Meeting& meeting) {
        return evidence.hasSavedAudio(passage, meeting);
    };
    hooks.play = [this](const TranscriptSegment& passage, const UUID& meetingID) { savedAudio.play(passage, meetingID); };
    hooks.confirmEvidence = [this](std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) {
        return evidence.confirm(claimKey, segmentID, meetingID);
    };
    hooks.removeEvidence = [this](std::string_view claimKey, const UUID& meetingID) { evidence.remove(claimKey, meetingID); };
    hooks.exportClip = [this](const TranscriptSegment& passage, const Meeting& meeting, double padding) {
        evidence.exportClip(passage, meeting, padding);
    };
    // What plays changes the source; a passage heard to its end ends the playing.
    hooks.observePlayback = [&playback = services_.playback](std::function<void()> onChange) {
        Subscription source = playback.source.observe(onChange);
        Subscription playing = playback.isPlaying.observe(std::move(onChange));
        return Subscription([source = std::move(source), playing = std::move(playing)]() mutable {
            source.reset();
            playing.reset();
        });
    };
    return hooks;
}

}  // namespace nolt
