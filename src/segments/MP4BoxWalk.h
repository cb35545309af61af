// How much of an MP4 (ISO base media) file a decoder can be given: the walk over its top-level
// boxes finds where the last complete box ends, and a fragment whose "moof" box is complete
// but whose media data is not is dropped whole. FFmpeg refuses a fragmented file that ends
// inside a box, so a crash during a fragment would otherwise cost the whole file; cut here,
// it costs at most the unfinished fragment. Reads box headers only. Internal to nolt-segments.
#pragma once

#include <cstdint>

namespace nolt::MP4BoxWalk {

// The bytes to decode of the file open as `descriptor`, `size` bytes long: its size when it is
// not an MP4 file or ends on a complete box, else the end of its last complete fragment.
std::int64_t decodableBytes(int descriptor, std::int64_t size);

}  // namespace nolt::MP4BoxWalk
