#include "segments/SegmentWriterEnvironment.h"

#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {

SegmentWriterEnvironment SegmentWriterEnvironment::system() {
    static PosixFileSystem files;
    static FFmpegAudioFileOpener audio(files);
    static SystemClock clock;
    return SegmentWriterEnvironment{files, audio, clock};
}

}  // namespace nolt
