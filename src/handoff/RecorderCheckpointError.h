// The recorder checkpoint's one refusal: a record that breaks its rules, or a file that belongs
// to another capture. No sentence for the person; all values compare equal.
#pragma once

namespace nolt {

enum class RecorderCheckpointError { invalidState };

}  // namespace nolt
