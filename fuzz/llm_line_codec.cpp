// Feeds arbitrary bytes to the nolt-llm line protocol as a pipe delivers them: cut into lines by
// the line buffer in chunks whose sizes the input's first byte chooses, and each line decoded
// both as a request (what nolt-llm reads) and as an event (what the app reads). A decoded
// message must encode again, and its line must decode to the same message.
#include "llmprotocol/LLMLineCodec.h"
#include "llmprotocol/LineBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <typename Message>
void decodeAndRoundTrip(std::string_view line) {
    const std::expected<Message, nolt::LLMCodingError> message = nolt::LLMLineCodec::decode<Message>(line);
    if (!message) {
        return;
    }
    const std::expected<std::string, nolt::LLMCodingError> encoded = nolt::LLMLineCodec::encode(*message);
    if (!encoded) {
        return;  // a number JSON cannot hold: the sender drops the message
    }
    const std::expected<Message, nolt::LLMCodingError> again = nolt::LLMLineCodec::decode<Message>(*encoded);
    if (!again || !(*again == *message)) {
        std::abort();  // the encoder wrote a line that reads as another message
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = std::size_t(data[0] % 64) + 1;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    // A small limit, so that over-long lines are met as well.
    nolt::LineBuffer buffer(4096);
    while (!stream.empty()) {
        const std::string_view piece = stream.substr(0, std::min(chunk, stream.size()));
        stream.remove_prefix(piece.size());
        for (const std::string& line : buffer.append(piece)) {
            decodeAndRoundTrip<nolt::LLMRequest>(line);
            decodeAndRoundTrip<nolt::LLMEvent>(line);
        }
    }
    decodeAndRoundTrip<nolt::LLMRequest>(buffer.pending());
    decodeAndRoundTrip<nolt::LLMEvent>(buffer.pending());
    return 0;
}
