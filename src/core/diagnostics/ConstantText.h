// A text written into the code as a string literal: the only way to name a diagnostic event or
// to give a token value. Its constructor runs at compile time and reads the literal, so a text
// computed at run time (a meeting title, a file name) cannot become one: such a call does not
// compile. Copies stay constant texts and may be passed on freely. Any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace nolt {

class ConstantText {
public:
    template <std::size_t N>
    consteval ConstantText(const char (&literal)[N]) : text_(literal, N - 1) {
        // Reading the array here is what refuses arrays that are not constants: a compile-time
        // evaluation may not read a variable whose value is only known at run time.
        if (literal[N - 1] != '\0') throw "a constant text must be a string literal";
    }

    constexpr std::string_view view() const { return text_; }

private:
    std::string_view text_;
};

}  // namespace nolt
