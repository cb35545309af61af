/*
 * Builds the pane's operations in one initialiser list and hands them out as a bundle. The parts
 * share the same store, playback, files and alert, and later parts are given earlier ones:
 * evidence and savedAudio go into the statement review and the questions sheet, comparisons and
 * answers into their own sheets. The order of the members in the class therefore decides what a
 * part may be given. services() adds no state; it only names the parts and the outer services for
 * the pane.
 */
#include "app/detail/MeetingDetailParts.h"

#include <utility>

namespace nolt {

namespace {

std::filesystem::path temporaryFolder() {
    std::error_code failed;
    // The overload with an error code reports a failure through `failed` instead of throwing, so
    // the constructor still gets a folder: /tmp.
    std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    return failed ? std::filesystem::path("/tmp") : folder;
}

}  // namespace

// Members are made in the order the class declares them, whatever the order written here.
// services_ comes first because the argument has been moved from once it is filled; everything
// after reads the member. alert_ is bound once, to the given sink or, when that is null, to the
// app model. windowNotes has its initialiser in the class and is declared between evidence and
// repair, so it exists when repair takes it as its audio; recordingSpace is made last in the same
// way. A new part must be declared after whatever it is given.
MeetingDetailParts::MeetingDetailParts(Services services)
    : services_(std::move(services)), alert_(services_.alert ? *services_.alert : services_.model),
      removal_(services_.store, services_.files), savedAudio({.store = services_.store,
                                                              .files = services_.files,
                                                              .playback = services_.playback,
                                                              .groups = &SavedRecordingGroup::groups,
                                                              .alert = alert_}),
      evidence({.loop = services_.loop,
                .store = services_.store,
                .files = services_.files,
                .clock = services_.loop.clock(),
                .playback = services_.playback,
                .clips = services_.clips,
                .panels = services_.panels,
                .alert = alert_}),
      meetingFiles({.loop = services_.loop,
                    .workers = services_.workers,
                    .store = services_.store,
                    .files = services_.files,
                    .clock = services_.loop.clock(),
                    .panels = services_.panels,
                    .reader = services_.reader,
                    .opener = services_.opener,
                    .alert = alert_}),
      moments({.store = services_.store, .files = services_.files, .playback = services_.playback, .alert = alert_}),
      consent({.store = services_.store,
               .clock = services_.loop.clock(),
               .preferences = services_.consentPreferences,
               .removal = removal_,
               .playback = services_.playback,
               .savedAudio = savedAudio,
               .work = services_.model,
               .alert = alert_}),
      languages(services_.recognizerLocales), repair({.loop = services_.loop,
                                                      .store = services_.store,
                                                      .ai = services_.model.ai(),
                                                      .clips = services_.clips,
                                                      .files = services_.files,
                                                      .repairSegmentID = services_.window.repairSegmentID,
                                                      .temporaryFolder = temporaryFolder(),
                                                      .model = services_.model,
                                                      .audio = windowNotes,
                                                      .speechAnalyzer = services_.model.speechAnalyzer().state}),
      termNote(
          {.store = services_.store, .clock = services_.loop.clock(), .showTermNote = services_.window.showTermNote}),
      claimReview({.store = services_.store,
                   .showingClaimReview = services_.window.showingClaimReview,
                   .playback = services_.playback,
                   .audio = savedAudio,
                   .evidence = evidence,
                   .clipboard = services_.clipboard,
                   .defaults = services_.deviceDefaults}),
      comparisons(
          {.loop = services_.loop, .store = services_.store, .ai = services_.model.ai(), .model = services_.model}),
      comparison({.loop = services_.loop,
                  .store = services_.store,
                  .model = services_.model,
                  .comparison = comparisons,
                  .showComparison = services_.window.showComparison}),
      answers({.loop = services_.loop, .store = services_.store, .ai = services_.model.ai(), .model = services_.model}),
      questions({.loop = services_.loop,
                 .store = services_.store,
                 .model = services_.model,
                 .questions = answers,
                 .audio = savedAudio,
                 .evidence = evidence,
                 .files = meetingFiles,
                 .showQuestions = services_.window.showQuestions}),
      noteRewrite({.features = {.loop = services_.loop,
                                .store = services_.store,
                                .ai = services_.model.ai(),
                                .model = services_.model},
                   .rewriteMeetingID = services_.window.rewriteMeetingID}) {
    // Runs in the body, when all members exist. The presenter reads `supported` and `installed`
    // from this same object for the language menu.
    languages.refresh(false);
}

// Members go in the reverse of their declaration, so a part is destroyed before the ones it was
// given: questions before answers, consent before savedAudio.
MeetingDetailParts::~MeetingDetailParts() = default;

// Each call makes a new bundle over the same parts. claimReview appears twice, as the review sheet
// and, by address, as the recap writer, so the bundle must not be used after the parts are gone.
// The one retention service is split into its runner and its deletion. Fields not named here keep
// their defaults; the presenter tests calendar, processingQueue and speakers before it uses them.
// exports may be null.
MeetingDetailServices MeetingDetailParts::services() {
    MeetingDetailServices services{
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
        .moments = moments,
        .consent = consent,
        .retention = services_.retention.runner,
        .audioDeletion = services_.retention.deletion,
        .languages = languages,
        .repair = repair,
        .termNote = termNote,
        .claimReview = claimReview,
        .comparison = comparison,
        .questions = questions,
        .noteRewrite = noteRewrite,
        .recordingSpace = recordingSpace,
        .fileWatch = services_.fileWatch,
        .clipboard = services_.clipboard,
        .feedback = services_.feedback,
        .recap = &claimReview,
        .exports = services_.exports,
    };
    return services;
}

}  // namespace nolt
