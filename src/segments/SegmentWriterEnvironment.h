// What a segment writer reaches the system through: the file system, the audio file opener
// and the clock. Tests give writers failing file systems and manual clocks; the running
// system's three live for the whole process. References only; they must outlive the writer.
#pragma once

#include "core/base/Clock.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"

namespace nolt {

struct SegmentWriterEnvironment {
    FileSystem& files;
    AudioFileOpener& audio;
    const Clock& clock;

    // The running system's file system, FFmpeg opener and clock.
    static SegmentWriterEnvironment system();
};

}  // namespace nolt
