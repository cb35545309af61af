// What every export command works through: the main loop and the workers that write, the file
// system, the meeting store, the per-machine switches that remember folders, the alert that
// reports a finished export, the file manager, and the app's alert for failures.
//
// Everything referenced must outlive the commands; `files` is used on the workers.
#pragma once

#include <string>

#include "app/base/AlertQuestions.h"
#include "app/base/AlertSink.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Prompt.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "platform/defaults/Defaults.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

struct ExportServices {
    MainLoop& loop;
    ThreadPool& workers;
    FileSystem& files;
    MeetingStore& store;
    Defaults& defaults;
    // Shows an alert; the index of the button chosen.
    AlertQuestions& questions;
    // Shows what was written, selected in the file manager.
    Desktop& desktop;
    AlertSink& alert;
};

}  // namespace nolt
