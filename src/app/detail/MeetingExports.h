// The exports of the meeting's "More" menu: Markdown, the file forms (PDF, Word, subtitles) and
// the confirmed notes package. The detail pane asks it; the window's parts answer it
// (WindowParts, through the exports' commands).
//
// Threads: main thread.
#pragma once

#include "app/exports/MeetingExportFormat.h"
#include "core/model/Meeting.h"

namespace nolt {

class MeetingExports {
public:
    virtual ~MeetingExports() = default;

    virtual void exportMarkdown(const Meeting& meeting) = 0;
    virtual void exportFile(const Meeting& meeting, MeetingExportFormat format) = 0;
    virtual void exportConfirmedNotes(const Meeting& meeting) = 0;
};

}  // namespace nolt
