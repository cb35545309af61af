// A text written into the code as a string literal: the only way to name a diagnostic event or
// to give a token value. Its constructor runs at compile time and reads the literal, so a text
// computed at run time (a meeting title, a file name) cannot become one: such a call does not
// compile. Copies stay constant texts and may be passed on freely. Any thread.
//
// The constructor also notes whether the text needs no filtering as an event name or as a
// token, so that the common case costs nothing at run time.
#pragma once

#include <cstddef>
#include <string_view>

namespace nolt {

class ConstantText {
public:
    // The most characters a token keeps.
    static constexpr std::size_t kMaxTokenCharacters = 64;

    template <std::size_t N>
    consteval ConstantText(const char (&literal)[N]) : text_(literal, N - 1) {
        // Reading the array here is what refuses arrays that are not constants: a compile-time
        // evaluation may not read a variable whose value is only known at run time.
        if (literal[N - 1] != '\0') throw "a constant text must be a string literal";
        for (char c : text_) {
            const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            if (!alphanumeric && c != '.' && c != '_') isEventName_ = false;
            if (!alphanumeric && c != '.' && c != '_' && c != '-' && c != ' ' && c != '(' && c != ')') isToken_ = false;
        }
        if (text_.size() > kMaxTokenCharacters) isToken_ = false;
    }

    constexpr std::string_view view() const { return text_; }
    // Only ASCII letters, digits, "." and "_": an event name as it is.
    constexpr bool isEventName() const { return isEventName_; }
    // At most 64 ASCII letters, digits and ". _ - ( )" and spaces: a token as it is.
    constexpr bool isToken() const { return isToken_; }

private:
    std::string_view text_;
    bool isEventName_ = true;
    bool isToken_ = true;
};

}  // namespace nolt
