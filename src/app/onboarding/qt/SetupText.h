// The setup faces' texts as QML reads them: UTF-8 text, or the empty text for none.
//
// Threads: pure functions, any thread.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace nolt::setupText {

inline QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline QString q(const std::string& text) { return q(std::string_view(text)); }
inline QString q(const std::optional<std::string>& text) { return text ? q(std::string_view(*text)) : QString(); }

}  // namespace nolt::setupText
