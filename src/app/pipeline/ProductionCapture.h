// How the app makes a recording's capture: a capture queue of its own (at the sound servers'
// real-time priority where the process may have it), the sound server's sources and fragmented
// M4A segment files in the meeting's folder. The queue lives exactly as long as its capture.
//
// Threads: the factory is called on the main thread. The sound server, log, file system, audio
// file reader and clock must outlive every capture it makes; the segment files are written
// through them on the capture's queue.
#pragma once

#include <optional>
#include <string>

#include "app/capture/CaptureSources.h"
#include "app/pipeline/AppModel.h"

namespace nolt::ProductionCapture {

AppModel::CaptureFactory factory(AudioSystem& system, DiagnosticLog& log, FileSystem& files, AudioFileOpener& audio,
                                 const Clock& clock, CaptureSources::Choices choices,
                                 std::optional<std::string> appVersion);

}  // namespace nolt::ProductionCapture
