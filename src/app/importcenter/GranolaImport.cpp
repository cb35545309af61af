/*
 * Lets the person pick a CSV and turns its rows into meetings. The chosen file goes from
 * chooseFile() to load(), which puts either rows or an error sentence in state_. newRows() filters
 * those rows against the store each time it is asked, and the date warning, canImport() and
 * importRows() work from that filtered list. Nothing reaches the store until importRows() runs,
 * which ends by putting a result sentence in state_.
 */
#include "app/importcenter/GranolaImport.h"

#include <algorithm>
#include <set>

#include "app/base/FileQuestions.h"
#include "core/text/CountText.h"
#include "core/text/TimeZone.h"
#include "core/text/OutsideText.h"

namespace nolt {

GranolaImport::GranolaImport(MainLoop& loop, MeetingStore& store, FileSystem& files, FileQuestions& panels)
    : store_(store), files_(files), panels_(panels), tasks_(loop) {}

void GranolaImport::choose() { tasks_.spawn(chooseFile()); }

Task<void> GranolaImport::chooseFile() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::openFile,
                             .message = std::string(panelMessage),
                             .nameFilters = {"CSV files (*.csv)"},
                             .purpose = "granolaImport"};
    std::vector<std::filesystem::path> chosen = co_await panels_.chooseFiles(std::move(request));
    // With nothing chosen state_ is left alone, so an earlier file stays loaded.
    if (chosen.empty()) co_return;
    load(chosen.front());
}

void GranolaImport::load(const std::filesystem::path& file) {
    State next = state_.get();
    std::expected<std::vector<GranolaCSV::Row>, GranolaCSV::Failure> read =
        GranolaCSV::read(file, files_, TimeZone::current());
    if (read) {
        next = {.rows = std::move(*read), .fileName = file.filename().string()};
    } else {
        // The old rows must go, or importRows() could still import them beside an error about
        // another file.
        next.rows.clear();
        next.error = GranolaCSV::message(read.error());
    }
    state_.set(std::move(next));
}

std::vector<GranolaCSV::Row> GranolaImport::newRows() const {
    std::set<std::string, std::less<>> known;
    for (const Meeting& meeting : store_.meetings().get()) {
        if (meeting.externalImportKey) known.insert(*meeting.externalImportKey);
    }
    std::vector<GranolaCSV::Row> fresh;
    for (const GranolaCSV::Row& row : state_.get().rows) {
        // insert() reports true only for a key not seen yet, so one test drops both rows the store
        // has and repeats within the file: keys A, B, A with B in the store leave just the first
        // A.
        if (known.insert(row.importKey).second) fresh.push_back(row);
    }
    return fresh;
}

std::string GranolaImport::notesText(std::size_t count, std::string_view kind) {
    return std::to_string(count) + " " + std::string(kind) + CountText::noun(count, "note");
}

std::string GranolaImport::dateWarning() const {
    constexpr std::size_t named = 3;
    std::vector<std::string> unread;
    for (const GranolaCSV::Row& row : newRows()) {
        if (!row.unreadDate.empty())
            unread.push_back("\u201C" + OutsideText::isolated(row.unreadDate) + "\u201D of \u201C" +
                             OutsideText::isolated(row.title) + "\u201D");
    }
    if (unread.empty()) return {};
    if (unread.size() == 1) {
        return "The date " + unread.front() + " could not be read, so that note is dated when it is imported.";
    }
    std::string list;
    // Two dates read "A and B", three "A, B and C". With five the loop stops before the last one,
    // giving "A, B, C", and the line after it adds " and 2 more".
    for (std::size_t i = 0; i < std::min(unread.size(), named); ++i) {
        if (i > 0) list += i + 1 == unread.size() ? " and " : ", ";
        list += unread[i];
    }
    if (unread.size() > named) list += " and " + std::to_string(unread.size() - named) + " more";
    return CountText::counted(unread.size(), "date") + " could not be read (" + list +
           "), so those notes are dated when they are imported.";
}

bool GranolaImport::canImport() const { return !store_.libraryOperation().get() && !newRows().empty(); }

void GranolaImport::importRows() {
    if (store_.libraryOperation().get()) return;
    int saved = 0;
    // newRows() is called once and returns a copy, so the inserts below cannot change the list
    // being walked.
    for (const GranolaCSV::Row& row : newRows()) {
        Meeting meeting;
        meeting.title = row.title;
        if (row.createdAt) meeting.createdAt = *row.createdAt;
        meeting.roughNotes = row.roughNotes;
        meeting.enhancedNotes = row.enhancedNotes;
        meeting.generatedTranscript = row.transcript;
        // newRows() looks for this key, so importing the same file again skips the row.
        meeting.externalImportKey = row.importKey;
        meeting.externalImportSource = std::string(source);
        meeting.state = Meeting::State::ready;
        if (store_.insertImported(std::move(meeting), false)) ++saved;
    }
    State next = state_.get();
    next.finished = "Imported " + notesText(static_cast<std::size_t>(saved)) + ". No audio was present in the export.";
    state_.set(std::move(next));
}

}  // namespace nolt
