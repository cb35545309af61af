// Builds WAVE-family files byte by byte for the reader's tests: a 12-byte header, then chunks
// with their declared sizes (which may lie) and pad bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::test {

using ByteString = std::vector<std::uint8_t>;

inline void appendText(ByteString& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

template <class Number>
void appendNumber(ByteString& out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
}

inline ByteString bytesOf(std::string_view text) { return ByteString(text.begin(), text.end()); }

// A chunk or LIST sub-chunk: ID, size (the real one unless `declared` says otherwise), data and
// the pad byte after odd sizes unless `pad` is false.
inline ByteString chunk(std::string_view id, const ByteString& data, std::optional<std::uint32_t> declared = {},
                        bool pad = true) {
    ByteString out;
    appendText(out, id);
    appendNumber<std::uint32_t>(out, declared.value_or(static_cast<std::uint32_t>(data.size())));
    out.insert(out.end(), data.begin(), data.end());
    if (pad && data.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

inline ByteString concatenated(std::initializer_list<ByteString> parts) {
    ByteString out;
    for (const ByteString& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// A file with form `form` ("RIFF", "RF64", ...) and type `type` holding `chunks`.
inline ByteString waveFile(std::initializer_list<ByteString> chunks, std::string_view form = "RIFF",
                           std::string_view type = "WAVE") {
    ByteString out;
    appendText(out, form);
    appendNumber<std::uint32_t>(out, 0);  // never read
    appendText(out, type);
    for (const ByteString& part : chunks) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// "fmt " data: tag, channels, rate, block align, bits (16 bytes).
inline ByteString formatData(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                             std::uint16_t bits) {
    ByteString out;
    appendNumber(out, tag);
    appendNumber(out, channels);
    appendNumber(out, rate);
    appendNumber<std::uint32_t>(out, rate * blockAlign);
    appendNumber(out, blockAlign);
    appendNumber(out, bits);
    return out;
}

// "ds64" data: the data size and a table of (ID, size) entries.
inline ByteString ds64Data(std::uint64_t dataSize, const std::vector<std::pair<std::string, std::uint64_t>>& table = {},
                           std::optional<std::uint32_t> declaredCount = {}) {
    ByteString out;
    appendNumber<std::uint64_t>(out, 0);
    appendNumber(out, dataSize);
    appendNumber<std::uint64_t>(out, 0);
    appendNumber<std::uint32_t>(out, declaredCount.value_or(static_cast<std::uint32_t>(table.size())));
    for (const auto& [id, size] : table) {
        appendText(out, id);
        appendNumber(out, size);
    }
    return out;
}

// "cue " data with (ID, sample offset) points; `declaredCount` may claim more.
inline ByteString cueData(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& points,
                          std::optional<std::uint32_t> declaredCount = {}) {
    ByteString out;
    appendNumber<std::uint32_t>(out, declaredCount.value_or(static_cast<std::uint32_t>(points.size())));
    for (const auto& [id, offset] : points) {
        appendNumber(out, id);
        appendNumber<std::uint32_t>(out, 0);
        appendText(out, "data");
        appendNumber<std::uint32_t>(out, 0);
        appendNumber<std::uint32_t>(out, 0);
        appendNumber(out, offset);
    }
    return out;
}

// A LIST chunk of type `type` ("INFO", "adtl") holding `subChunks`.
inline ByteString listChunk(std::string_view type, std::initializer_list<ByteString> subChunks) {
    ByteString data;
    appendText(data, type);
    for (const ByteString& sub : subChunks) {
        data.insert(data.end(), sub.begin(), sub.end());
    }
    return chunk("LIST", data);
}

// An "adtl" "labl" or "note" sub-chunk for cue point `cueID`.
inline ByteString cueText(std::string_view id, std::uint32_t cueID, std::string_view text) {
    ByteString data;
    appendNumber(data, cueID);
    appendText(data, text);
    data.push_back(0);
    return chunk(id, data);
}

// "bext" data of `size` bytes (at least 348) with the given texts and time reference.
inline ByteString broadcastData(std::size_t size, std::string_view description, std::string_view date,
                                std::string_view time, std::uint64_t timeReference, std::string_view history = {}) {
    ByteString out(size, 0);
    auto put = [&](std::size_t at, std::string_view text) { std::copy(text.begin(), text.end(), out.begin() + at); };
    put(0, description);
    put(256, "Nolt Recorder");
    put(288, "REF-1");
    put(320, date);
    put(330, time);
    for (std::size_t i = 0; i < 8; ++i) {
        out[338 + i] = static_cast<std::uint8_t>(timeReference >> (8 * i));
    }
    out[346] = 2;
    if (!history.empty()) {
        put(602, history);
    }
    return out;
}

}  // namespace nolt::test
