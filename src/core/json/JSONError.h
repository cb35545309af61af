// Why reading or writing JSON failed, and where: a code, the key path of the value that failed
// ("audio[2].segment"; empty for the whole document) and, for a value of the wrong kind, what
// was expected. Record decoders return it as is or prefix the path of the member they were
// decoding with `within`, so the sentence names the value that was wrong.
// Plain data: any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nolt {

struct JSONError {
    enum class Code {
        // Reading a JSON text.
        syntax,         // malformed or incomplete text, or no value at all
        invalidUTF8,    // the text is not valid UTF-8
        tooDeep,        // objects and lists nest beyond the reader's depth limit
        invalidNumber,  // a number that is malformed or beyond the range of a double
        tooLarge,       // the text is too large to read, or memory ran out
        // Reading a value of a parsed document.
        missing,         // a required key is absent or null
        typeMismatch,    // a present value of another kind than the one asked for
        notWholeNumber,  // a number with a fraction where a whole number is asked for
        outOfRange,      // a whole number that does not fit the integer asked for
        // Writing.
        invalidText,      // a text to be written is not valid UTF-8
        nonFiniteNumber,  // a number to be written is NaN or infinite
        writerMisuse,     // calls out of order: a value where a key is due, unbalanced ends
    };

    Code code = Code::syntax;
    // Key path of the failing value, outermost first: keys joined with ".", list positions
    // as "[n]". Empty when the failure concerns the whole text or value.
    std::string path;
    // For typeMismatch: what was expected, as a noun phrase ("a whole number", "a list").
    std::string_view expected;

    // The complete sentence, naming the path when there is one.
    std::string message() const;

    // The same error seen from the enclosing object or list: the member key or list position
    // is put in front of the path.
    JSONError within(std::string_view key) &&;
    JSONError within(std::size_t index) &&;

    friend bool operator==(const JSONError&, const JSONError&) = default;
};

}  // namespace nolt
