/*
 * Turns FFmpeg error codes into text, falling back to the number for unknown codes.
 */
#include "segments/FFmpegHandles.h"

namespace nolt::ffmpeg {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "Unknown FFmpeg error " + std::to_string(code);
    return text;
}

}  // namespace nolt::ffmpeg
