// The selected meeting's file exports: "PDF…", "Word (.docx)…", "Subtitles (SRT)…" and
// "Subtitles (VTT)…". Each asks for a file in the save panel (suggesting "<day> <title>.<ext>",
// starting in the folder of the last one, remembered as "meetingExport.lastFolder"), writes it on
// the workers and reports "Exported “<title>”" with "Show in Files", or sets the app's alert to
// "Could not export <kind>: <reason>". "Confirmed Notes Package…" names a new folder the same
// way ("<day> <title> confirmed notes") and writes the confirmed notes package there.
//
// Threads: the main thread; the writing runs on the workers with a copy of the meeting. The
// services must outlive the commands; destroying them stops what they run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/FileQuestions.h"
#include "app/exports/ConfirmedNotesPackage.h"
#include "app/exports/ExportServices.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/exports/MeetingFileExport.h"
#include "app/pipeline/ClipExporter.h"
#include "app/store/MeetingStore.h"
#include "core/async/Prompt.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/Trash.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class MeetingExportCommands {
public:
    struct Services {
        ExportServices common;
        // Shows the save panel; none when cancelled.
        FileQuestions& panels;
        // Called on the workers.
        PDFWriter& pdf;
        // The locale of dates and paper: "en_US".
        std::string locale;
        // Cut the package's clips; an earlier package goes to the Trash.
        ClipExporter& clips;
        Trash& trash;
        // Written into the package's README.
        std::string appVersion;
    };

    static constexpr std::string_view lastFolderKey = "meetingExport.lastFolder";

    explicit MeetingExportCommands(Services services);

    // Starts the export; returns at once.
    void exportMeeting(const Meeting& meeting, MeetingExportFormat format);
    void exportConfirmedNotes(const Meeting& meeting);

    // The package's alert: its counts, then at most five warnings.
    static Prompt packageAlert(std::string_view title, const ConfirmedNotesPackage::Result& result);

private:
    Task<void> run(Meeting meeting, MeetingExportFormat format);
    Task<void> runPackage(Meeting meeting);
    // The export documents' options: the date text, the person's name, the transcript.
    MeetingExport::Options exportOptions(const Meeting& meeting, const TimeZone& zone) const;

    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
