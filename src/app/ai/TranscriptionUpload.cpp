/*
 * Builds the multipart upload of one recording and reads the transcript out of the reply.
 * request() checks the size, draws a boundary and gives the same one to the Content-Type header
 * and to body(), which must agree for the form to be parsed. body() places the file between two
 * pieces of text held in memory, using extension() and contentType() for the file's part header.
 */
#include "app/ai/TranscriptionUpload.h"

#include <algorithm>

#include "core/base/UUID.h"

namespace nolt::TranscriptionUpload {

namespace {

constexpr std::size_t kMaximumExtensionLength = 10;

bool isLowerAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

// Takes the last extension: "talk.M4A" gives "m4a", "a.tar.gz" gives "gz", and "a.m-4" gives ""
// because of the hyphen.
std::string extension(const std::filesystem::path& file) {
    std::string text = file.extension().string();
    if (!text.empty()) text.erase(0, 1);  // the dot
    // Lowers A to Z by hand, so the locale plays no part. Other bytes stay as they are and are
    // caught by the check that follows.
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    if (text.empty() || text.size() > kMaximumExtensionLength || !std::ranges::all_of(text, isLowerAlphanumeric)) {
        return {};
    }
    return text;
}

std::string_view contentType(std::string_view extension) {
    if (extension == "mp3" || extension == "mpeg") return "audio/mpeg";
    if (extension == "wav") return "audio/wav";
    if (extension == "webm") return "audio/webm";
    // Also the answer for "m4a", "mp4" and the empty extension.
    return "audio/mp4";
}

HTTPBody body(const std::filesystem::path& file, std::uint64_t size, std::string_view model,
              std::string_view boundary) {
    const std::string ext = extension(file);
    std::string head;
    head.append("--").append(boundary).append("\r\n");
    head.append("Content-Disposition: form-data; name=\"model\"\r\n\r\n");
    head.append(model).append("\r\n");
    head.append("--").append(boundary).append("\r\n");
    head.append("Content-Disposition: form-data; name=\"file\"; filename=\"audio.").append(ext).append("\"\r\n");
    head.append("Content-Type: ").append(contentType(ext)).append("\r\n\r\n");
    // The first CR LF belongs to the delimiter and not to the recording; the two hyphens after the
    // boundary close the form.
    std::string tail = "\r\n--" + std::string(boundary) + "--\r\n";

    HTTPBody result = HTTPBody::bytes(std::move(head));
    result.appendFile(file, size);
    result.append(std::move(tail));
    return result;
}

[[nodiscard]] std::expected<HTTPRequest, AIError> request(std::string_view base, std::string_view key,
                                                          std::string_view model, const std::filesystem::path& file,
                                                          std::uint64_t size) {
    // Tested before anything is built: 24,999,999 bytes pass and 25,000,000 are refused.
    if (size > kMaximumBytes) return std::unexpected(AIError::of(AIError::Kind::audioTooLarge));
    const std::string boundary = UUID::random().text();
    HTTPRequest request;
    request.method = "POST";
    request.url = std::string(base) + "/audio/transcriptions";
    request.headers.addSecret("Authorization", "Bearer " + std::string(key));
    request.headers.add("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = body(file, size, model, boundary);
    return request;
}

[[nodiscard]] std::expected<TranscriptionResult, AIError> result(const JSONObject& reply) {
    const auto text = reply.optional<std::string_view>("text");
    // The outer test catches a failed read, the inner one a missing value. An empty string is a
    // value and passes.
    if (!text || !*text) return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    TranscriptionResult transcript;
    transcript.text = std::string(**text);
    return transcript;
}

}  // namespace nolt::TranscriptionUpload
