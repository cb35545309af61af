/*
 * Maps each sheet to a stable name and a visible title, and tells whether it brings a view of its
 * own. The functions are pure and share no state, so they can be called in any order. A new
 * enumerator needs a case in both switches and a decision in hasOwnView(). The switches have no
 * default, which lets a compiler warn about a forgotten case; the chain of comparisons in
 * hasOwnView() gets no such help.
 */
#include "app/library/WindowSheet.h"

namespace nolt::WindowSheets {

// The view points at a string literal, so it stays valid for the whole run and callers may keep
// it.
std::string_view name(WindowSheet sheet) {
    switch (sheet) {
        case WindowSheet::comparison: return "comparison";
        case WindowSheet::claimReview: return "claimReview";
        case WindowSheet::noteRewrite: return "noteRewrite";
        case WindowSheet::meetingQuestions: return "meetingQuestions";
        case WindowSheet::followUpDraft: return "followUpDraft";
        case WindowSheet::granolaImport: return "granolaImport";
        case WindowSheet::preparation: return "preparation";
        case WindowSheet::passageRepair: return "passageRepair";
        case WindowSheet::storyChapters: return "storyChapters";
        case WindowSheet::attachmentDetails: return "attachmentDetails";
        case WindowSheet::termNote: return "termNote";
        case WindowSheet::recordingSetup: return "recordingSetup";
        case WindowSheet::libraryAsk: return "libraryAsk";
        case WindowSheet::projectHistory: return "projectHistory";
        case WindowSheet::reviewedFollowUps: return "reviewedFollowUps";
        case WindowSheet::recordingRecovery: return "recordingRecovery";
    }
    // Reached only by a value outside the enumerators, for example one cast from the integer 16
    // when the last sheet is 15.
    return "";
}

// All sixteen current sheets are listed, so the answer is true for each of them. A sheet added to
// the enum answers false, and so counts as having no view, until it is named here.
bool hasOwnView(WindowSheet sheet) {
    return sheet == WindowSheet::attachmentDetails || sheet == WindowSheet::passageRepair ||
           sheet == WindowSheet::termNote || sheet == WindowSheet::recordingSetup || sheet == WindowSheet::libraryAsk ||
           sheet == WindowSheet::granolaImport || sheet == WindowSheet::claimReview ||
           sheet == WindowSheet::comparison || sheet == WindowSheet::recordingRecovery ||
           sheet == WindowSheet::projectHistory || sheet == WindowSheet::meetingQuestions ||
           sheet == WindowSheet::noteRewrite || sheet == WindowSheet::storyChapters ||
           sheet == WindowSheet::followUpDraft || sheet == WindowSheet::reviewedFollowUps ||
           sheet == WindowSheet::preparation;
}

std::string_view title(WindowSheet sheet) {
    switch (sheet) {
        case WindowSheet::comparison: return "Compare models";
        case WindowSheet::claimReview: return "Review decisions & actions";
        case WindowSheet::noteRewrite: return "Rewrite notes";
        case WindowSheet::meetingQuestions: return "Questions about this meeting";
        case WindowSheet::followUpDraft: return "Draft follow-up";
        case WindowSheet::granolaImport: return "Import Granola notes";
        case WindowSheet::preparation: return "Meeting preparation";
        case WindowSheet::passageRepair: return "Repair passage";
        case WindowSheet::storyChapters: return "Story chapters";
        case WindowSheet::attachmentDetails: return "Material details";
        case WindowSheet::termNote: return "Term note";
        case WindowSheet::recordingSetup: return "Recording setup";
        case WindowSheet::libraryAsk: return "Ask your meetings";
        case WindowSheet::projectHistory: return "Project history";
        case WindowSheet::reviewedFollowUps: return "Reviewed follow-ups";
        case WindowSheet::recordingRecovery: return "Recording recovery";
    }
    // As in name(), an out-of-range value gives an empty text instead of undefined behaviour.
    return "";
}

}  // namespace nolt::WindowSheets
