// The crash report made from the record that the fatal-signal handler left (or the hang report
// from a sample of a stuck thread, whose record starts "kind hang"): JSON with its kind, the
// signal, its code, the faulting address, the thread, the program's build id, the module bases
// and the frames, each frame with the module it lies in and its offset there (what addr2line
// takes: `addr2line -e <module> <offset>`). Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::CrashRecord {

// None when the record holds no signal (a run that did not crash leaves it empty).
std::optional<std::string> reportJSON(std::string_view record);

}  // namespace nolt::CrashRecord
