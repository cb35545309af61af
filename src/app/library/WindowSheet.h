// The sheets of the main window, in the order they are attached (the first whose request is
// set is the one shown), with the title each shows and a stable name views and tests use.
// Plain values; any thread.
#pragma once

#include <string_view>

namespace nolt {

enum class WindowSheet {
    comparison,
    claimReview,
    noteRewrite,
    meetingQuestions,
    followUpDraft,
    granolaImport,
    preparation,
    passageRepair,
    storyChapters,
    attachmentDetails,
    termNote,
    recordingSetup,
    libraryAsk,
    projectHistory,
    reviewedFollowUps,
    recordingRecovery,
};

namespace WindowSheets {

inline constexpr WindowSheet all[] = {
    WindowSheet::comparison,        WindowSheet::claimReview,    WindowSheet::noteRewrite,
    WindowSheet::meetingQuestions,  WindowSheet::followUpDraft,  WindowSheet::granolaImport,
    WindowSheet::preparation,       WindowSheet::passageRepair,  WindowSheet::storyChapters,
    WindowSheet::attachmentDetails, WindowSheet::termNote,       WindowSheet::recordingSetup,
    WindowSheet::libraryAsk,        WindowSheet::projectHistory, WindowSheet::reviewedFollowUps,
    WindowSheet::recordingRecovery,
};

// "comparison", "claimReview", ...
std::string_view name(WindowSheet sheet);
// "Compare models", "Review decisions & actions", ...
std::string_view title(WindowSheet sheet);

// Whether the sheet has a view of its own (the material details editor, the passage repair
// sheet, the term note sheet, the statement review, the model comparison and the questions about
// one meeting, which the meeting detail pane brings, the recording setup sheet, which the first
// run's views bring, the ask window and the recording recovery window); the window's stand-in
// shows only for the others.
bool hasOwnView(WindowSheet sheet);

// What a sheet whose own view is not in this version says.
inline constexpr std::string_view notAvailable = "This isn't available in this version of Nolt yet.";

}  // namespace WindowSheets

}  // namespace nolt
