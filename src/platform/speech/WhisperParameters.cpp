/*
 * Starts from whisper.cpp's greedy defaults and overrides only the fields named here, so the
 * others keep the library's values.
 */
#include "platform/speech/WhisperParameters.h"

#include <algorithm>

namespace nolt {

whisper_full_params whisperParameters(const NeuralRecognitionRequest& request, const char* language) {
    whisper_full_params parameters = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    // Zero or a negative thread count becomes one thread.
    parameters.n_threads = std::max(1, request.threads);
    parameters.language = language;
    parameters.detect_language = false;
    parameters.translate = false;
    parameters.no_context = true;
    parameters.token_timestamps = true;
    parameters.print_special = false;
    parameters.print_progress = false;
    parameters.print_realtime = false;
    parameters.print_timestamps = false;
    // Borrows the request's characters without copying them; a null pointer stands for no prompt.
    parameters.initial_prompt = request.prompt.empty() ? nullptr : request.prompt.c_str();
    return parameters;
}

}  // namespace nolt
