/*
 * Turns off FFmpeg's process-wide logging, once, even when several threads call it.
 */
#include "segments/FFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace nolt::ffmpeg {

void silenceLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace nolt::ffmpeg
