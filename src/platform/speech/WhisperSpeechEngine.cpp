/*
 * Loads a model file into a whisper.cpp context and hands it out inside a model object that owns
 * it. Each recognition makes a fresh state beside the shared context, runs the whole decoding
 * synchronously, and then copies text and timed tokens out before the state is freed. A stop token
 * reaches the library through two callbacks, and failures, including exceptions from the library,
 * come back as error values with a kind and a message.
 */
#include "platform/speech/WhisperSpeechEngine.h"

#include <whisper.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "platform/speech/WhisperParameters.h"

namespace nolt {

namespace {

// whisper.cpp reports token times in hundredths of a second.
constexpr double kTimestampSeconds = 0.01;

// Does nothing on purpose: it takes the place of whisper.cpp's default logger, which prints.
void discardLog(ggml_log_level, const char*, void*) {}

struct ContextDeleter {
    void operator()(whisper_context* context) const { whisper_free(context); }
};
struct StateDeleter {
    void operator()(whisper_state* state) const { whisper_free_state(state); }
};

// whisper.cpp checks both callbacks while it works: the first before each encoding, the
// second between the graph's steps.
bool continueEncoding(whisper_context*, whisper_state*, void* stop) {
    // The two callbacks have opposite senses: here true means go on, while in abortRequested true
    // means give up. Swapping them would end every recognition at once.
    return !static_cast<std::stop_token*>(stop)->stop_requested();
}
bool abortRequested(void* stop) { return static_cast<std::stop_token*>(stop)->stop_requested(); }

class WhisperSpeechModel final : public NeuralSpeechModel {
public:
    // Takes ownership of the context, which must not be null or freed elsewhere.
    explicit WhisperSpeechModel(whisper_context* context) : context_(context) {}

    bool isMultilingual() const override { return whisper_is_multilingual(context_.get()) != 0; }

    std::expected<NeuralRecognition, NeuralSpeechError> recognize(const NeuralRecognitionRequest& request,
                                                                  std::stop_token stop) override {
        // The state holds all that one decoding changes. Keeping it local lets calls on other
        // threads share the context, and frees it on every return path.
        std::unique_ptr<whisper_state, StateDeleter> state(whisper_init_state(context_.get()));
        if (!state) {
            return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::recognitionFailed,
                                                     "whisper.cpp could not make its working state"});
        }
        // An English-only model gets "en" whatever the request asks for. The string needs a name
        // here because the parameters keep only a pointer to its characters until decoding ends.
        const std::string language = !isMultilingual() ? "en" : request.language.value_or("auto");
        whisper_full_params parameters = whisperParameters(request, language.c_str());
        parameters.encoder_begin_callback = continueEncoding;
        // Points at this call's own copy of the token, which stays alive because
        // whisper_full_with_state returns before recognize does.
        parameters.encoder_begin_callback_user_data = &stop;
        parameters.abort_callback = abortRequested;
        parameters.abort_callback_user_data = &stop;

        int status = 0;
        try {
            status = whisper_full_with_state(context_.get(), state.get(), parameters, request.samples.data(),
                                             static_cast<int>(request.samples.size()));
        } catch (const std::exception& error) {
            // whisper.cpp is C++ inside: a fault of a model file can surface as an exception.
            return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::recognitionFailed,
                                                     fmt::format("whisper.cpp failed: {}", error.what())});
        }
        // Comes before the status check because an aborted run also returns a non-zero status and
        // would otherwise be reported as a failure. A stop that arrives just as decoding finishes
        // discards the result too.
        if (stop.stop_requested()) {
            return std::unexpected(
                NeuralSpeechError{NeuralSpeechError::Kind::stopped, "the transcription was stopped"});
        }
        if (status != 0) {
            return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::recognitionFailed,
                                                     fmt::format("whisper.cpp failed with code {}", status)});
        }
        return collect(state.get());
    }

private:
    NeuralRecognition collect(whisper_state* state) const {
        NeuralRecognition recognition;
        // In whisper's vocabulary the ids from end-of-text upwards are control and timestamp
        // tokens, and the ids below it are text. The loop uses this one id as the border.
        const whisper_token firstControl = whisper_token_eot(context_.get());
        const int segments = whisper_full_n_segments_from_state(state);
        for (int segment = 0; segment < segments; ++segment) {
            recognition.text += whisper_full_get_segment_text_from_state(state, segment);
            const int tokens = whisper_full_n_tokens_from_state(state, segment);
            for (int index = 0; index < tokens; ++index) {
                const whisper_token_data data = whisper_full_get_token_data_from_state(state, segment, index);
                if (data.id >= firstControl) continue;
                // A t0 of 150 becomes 1.5 seconds.
                const double start = static_cast<double>(data.t0) * kTimestampSeconds;
                const double end = static_cast<double>(data.t1) * kTimestampSeconds;
                // The end is raised to the start where the library reports it earlier, so no token
                // has a negative length. A probability that is not finite becomes 0.
                recognition.tokens.push_back(NeuralToken{whisper_token_to_str(context_.get(), data.id), start,
                                                         std::max(start, end), std::isfinite(data.p) ? data.p : 0.0f});
            }
        }
        return recognition;
    }

    std::unique_ptr<whisper_context, ContextDeleter> context_;
};

}  // namespace

// The log callback is global to whisper.cpp, so making one engine silences it for the whole
// process.
WhisperSpeechEngine::WhisperSpeechEngine() { whisper_log_set(discardLog, nullptr); }

std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> WhisperSpeechEngine::load(
    const std::filesystem::path& file) {
    // Messages name the file without its folder.
    const std::string name = file.filename().string();
    std::error_code error;
    // The overload with an error code does not throw. A path that cannot be examined, and a
    // directory, are reported as missing as well.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::modelMissing,
                                                 fmt::format("the model file {} is missing", name)});
    }
    whisper_context_params parameters = whisper_context_default_params();
    parameters.use_gpu = false;
    whisper_context* context = nullptr;
    try {
        context = whisper_init_from_file_with_params(file.c_str(), parameters);
    } catch (const std::exception&) {
        // An exception takes the same path as the null that whisper.cpp returns for a file it
        // cannot load.
        context = nullptr;
    }
    if (context == nullptr) {
        return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::modelUnreadable,
                                                 fmt::format("the model file {} could not be read", name)});
    }
    return std::make_shared<WhisperSpeechModel>(context);
}

bool WhisperSpeechEngine::knowsLanguage(std::string_view code) const {
    // The copy supplies the terminating zero that a string_view does not promise. whisper_lang_id
    // answers an unknown language with a negative number.
    return whisper_lang_id(std::string(code).c_str()) >= 0;
}

}  // namespace nolt
