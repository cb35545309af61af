// What the menu bar and the tray ask of the main window: the selected meeting's speaker review
// and exports, the Markdown export of every meeting, and the clipboard. The shell's services
// ask it; the window's parts answer it (WindowParts), whose clipboard the views use too.
//
// Threads: main thread.
#pragma once

#include "app/base/Clipboard.h"
#include "app/exports/MeetingExportFormat.h"

namespace nolt {

class WindowCommands : public Clipboard {
public:
    virtual ~WindowCommands() = default;

    // Opens the speaker review window of the selected meeting.
    virtual void reviewSelectedSpeakers() = 0;
    // "Export as Markdown…" of the selected meeting and "Export All as Markdown…".
    virtual void exportSelectedMarkdown() = 0;
    virtual void exportAllMarkdown() = 0;
    // The selected meeting as a PDF, Word or subtitle file.
    virtual void exportSelectedAs(MeetingExportFormat format) = 0;
    // The selected meeting's confirmed notes package.
    virtual void exportSelectedConfirmedNotes() = 0;
};

}  // namespace nolt
