// FFmpeg writes its own warnings to standard error; Nolt reports failures itself, so the
// segment library silences FFmpeg's log once, before its first use. Internal; any thread.
#pragma once

namespace nolt::ffmpeg {

void silenceLog();

}  // namespace nolt::ffmpeg
