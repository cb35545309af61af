// The sentence the settings' transcription benchmark shows after a run: the word error against
// the sample's reference, the key phrases found, the timed passages and the time the run took.
// Numbers are written with a full stop whatever the locale. Pure: any thread.
#pragma once

#include <cstdint>
#include <string>

#include "app/speech/SpeechBenchmarkEngine.h"
#include "app/speech/TranscriptionBenchmark.h"

namespace nolt::SpeechBenchmarkText {

// "Whisper v2 (English) sample: 7.5% word error (9 changed, 3 missed, 2 extra words) · 80% exact key
// phrases found · 41 timed passages · 12.3 seconds. This fixture is a baseline; your own calls
// may differ."
std::string result(SpeechBenchmarkEngine engine, const TranscriptionBenchmark& score, std::int64_t timedPassages,
                   double seconds);

}  // namespace nolt::SpeechBenchmarkText
