// Event names of any length for tests that need lines of a given size. They are constants of
// the code, as every event name must be.
#pragma once

#include <cstddef>

#include "core/diagnostics/DiagnosticLog.h"

namespace nolt::test {

template <std::size_t N>
struct Letters {
    char text[N + 1];
};

// N letters "x".
template <std::size_t N>
constexpr Letters<N> lettersX = [] {
    Letters<N> letters{};
    for (std::size_t i = 0; i < N; ++i) letters.text[i] = 'x';
    return letters;
}();

// The length of the line of an info event of the app with an empty name, line feed included.
constexpr std::size_t kBareLine = 56;

// Logs an app event whose whole line, line feed included, is `Size` bytes plus the length of
// its fields.
template <std::size_t Size>
void logLineOfSize(DiagnosticLog& log, const DiagnosticFields& fields = {}) {
    static_assert(Size > kBareLine);
    log.log(DiagnosticCategory::app, lettersX<Size - kBareLine>.text, fields);
}

}  // namespace nolt::test
