// The cloud transcription request of OpenAI and Groq: one multipart form with the two fields
// "model" and "file", posted to the provider's base + "/audio/transcriptions", and its reply,
// whose "text" is the transcript. The form's file part is the recording itself, streamed from
// disk while the request goes out (HTTPBody's file part), never read into memory; its size
// comes from the file's status before anything is read, so an oversized file is refused
// without a byte read or sent.
//
// The part header names the file "audio.<extension>", the extension in lower case; an
// extension that is not 1 to 10 ASCII letters or digits is left out ("audio."), so a file
// name with a quote or a line break cannot add fields to the form.
//
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/ai/AIError.h"
#include "core/json/JSONObject.h"
#include "core/model/TranscriptionResult.h"
#include "platform/http/HTTPRequest.h"
#include "platform/http/HTTPResponse.h"

namespace nolt::TranscriptionUpload {

// The smallest file the providers refuse, the limit their refusal states.
inline constexpr std::uint64_t kRefusedBytes = 25'000'000;
// The largest file the providers take.
inline constexpr std::uint64_t kMaximumBytes = kRefusedBytes - 1;

// The lower-case extension the part header carries, or "" (see above).
std::string extension(const std::filesystem::path& file);
// "audio/mpeg", "audio/wav", "audio/webm", else "audio/mp4", by that extension.
std::string_view contentType(std::string_view extension);

// The form: memory parts around the file's first `size` bytes. Each line ends in CR LF.
HTTPBody body(const std::filesystem::path& file, std::uint64_t size, std::string_view model, std::string_view boundary);

// The whole request: POST to `base` + "/audio/transcriptions" with the key as a bearer token,
// under a fresh upper-case UUID as the boundary. Fails with audioTooLarge above kMaximumBytes.
[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, const std::filesystem::path& file,
                                                          std::uint64_t size);

// The transcript of a 2xx reply: "text" as it stands (the empty text too), no timed spans, no
// boosted terms, no language.
[[nodiscard]] std::expected<TranscriptionResult, AIError> result(const JSONObject& reply);

}  // namespace nolt::TranscriptionUpload
