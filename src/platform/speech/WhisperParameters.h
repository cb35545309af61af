// The decoding settings that the whisper.cpp engine gives whisper_full for one request:
// greedy decoding with whisper.cpp's temperature fallback, token timestamps, no carried
// context, nothing printed. Shared with the benchmark that measures the engine against
// whisper_full called directly. Internal to the whisper.cpp layer.
#pragma once

#include <whisper.h>

#include "platform/speech/NeuralRecognitionRequest.h"

namespace nolt {

// `language` is the code whisper.cpp gets ("en" for an English-only model, "auto" for
// detection); it and the request's prompt must outlive the parameters.
whisper_full_params whisperParameters(const NeuralRecognitionRequest& request, const char* language);

}  // namespace nolt
