// Turns the byte pieces of tokens into whole characters: a character whose bytes are split
// over two tokens comes out with the second. Invalid bytes become U+FFFD. At most three bytes
// are ever held back.
// A plain value: one generation uses it from one thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

class UTF8Assembler {
public:
    // The text of the characters now complete.
    std::string append(std::string_view bytes);
    // The text of every byte still held (an unfinished character becomes U+FFFD); empties it.
    std::string flush();

    const std::string& pending() const { return pending_; }

private:
    std::string pending_;
};

}  // namespace nolt
