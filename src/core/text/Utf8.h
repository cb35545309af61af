// UTF-8 at the edges and per Unicode scalar: validity checks and repair for outside text before
// it enters records, and decoding one scalar at a time for rules stated per code point.
// Free functions without state; any thread may call them.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::Utf8 {

// True when every byte of `text` is below 0x80: an ASCII text is its own scalars and characters,
// so callers may skip Unicode work for it.
bool isASCII(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValid(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
// ill-formed subpart (the W3C/WHATWG practice). Valid text comes back unchanged.
std::string repaired(std::string_view text);

// Appends the UTF-8 form of `scalar`; a surrogate or a value past U+10FFFF appends U+FFFD.
void append(std::string& out, char32_t scalar);

// One decoded scalar and the bytes it came from. An ill-formed sequence decodes as U+FFFD
// covering its maximal subpart, so iteration always advances and covers every byte.
struct Scalar {
    char32_t value = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Forward iteration over the scalars of a UTF-8 text: `for (Utf8::Scalar s : Utf8::scalars(t))`.
// The text must outlive the range.
class Scalars {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Scalar;
        using difference_type = std::ptrdiff_t;
        using pointer = const Scalar*;
        using reference = const Scalar&;

        Iterator() = default;
        Iterator(std::string_view text, std::size_t offset);

        const Scalar& operator*() const { return current_; }
        const Scalar* operator->() const { return &current_; }
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return current_.offset == other.current_.offset; }

    private:
        void decode();

        std::string_view text_;
        Scalar current_;
    };

    explicit Scalars(std::string_view text) : text_(text) {}
    Iterator begin() const { return Iterator(text_, 0); }
    Iterator end() const { return Iterator(text_, text_.size()); }

private:
    std::string_view text_;
};

inline Scalars scalars(std::string_view text) { return Scalars(text); }

// The first scalar of `text`, or none for the empty text. Rules about "whole characters" look
// at the first scalar of a grapheme cluster.
std::optional<char32_t> firstScalar(std::string_view text);

// The last scalar of `text` and where it starts, or none for the empty text.
std::optional<Scalar> lastScalar(std::string_view text);

}  // namespace nolt::Utf8
