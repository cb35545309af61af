// Why a processing run stopped, as the meeting's `error` shows it: a stop of the task, a paid
// call declined at the monthly budget, the person's "Not now" to the writer fallback, local-only
// processing meeting a choice that is not local, notes edited while the writer ran, a recording
// whose file lies outside the meeting's folder, or an AI engine's own error. Each carries its sentence; the log gets
// its domain and code. A plain value.
#pragma once

#include <optional>
#include <string>

#include "app/ai/AIError.h"
#include <system_error>

namespace nolt {

struct ProcessingError {
    enum class Kind { cancelled, budgetPaused, writerStopped, notLocal, noteChanged, ai, outsideRecording };

    static constexpr std::string_view cancelledMessage =
        "Processing stopped. Your audio, transcript and draft are saved. Use this meeting\u2019s processing button to "
        "try again.";
    static constexpr std::string_view outsideRecordingMessage =
        "Nolt did not read a recording of this meeting: its file lies outside the meeting's folder (a \"..\" path "
        "or a symbolic link). Nothing outside the library was opened.";

    Kind kind = Kind::ai;
    std::string text;
    // For ai: the engine's error.
    std::optional<AIError> aiError;

    static ProcessingError cancelled();
    // `sentence` is the budget pause's own sentence.
    static ProcessingError budgetPaused(std::string sentence);
    // `reason` is why the writer failed; the saved-work sentence follows it.
    static ProcessingError writerStopped(std::string_view reason);
    static ProcessingError notLocal();
    static ProcessingError noteChanged();
    // A recording whose stored path is absolute, climbs out with "..", or leads out through a
    // symbolic link: nothing is read and the run stops.
    static ProcessingError outsideRecording();
    static ProcessingError of(AIError error);

    const std::string& message() const { return text; }
    // The domain and code of the failure's log line: the system's error number when a file or
    // transfer failed with one, else the case in "nolt.processing" or "nolt.ai".
    std::error_code code() const;

    bool operator==(const ProcessingError&) const = default;
};

}  // namespace nolt
