#pragma once

// The plain layers' UTF-8 texts as Qt strings and back, for the app's Qt faces (one helper for
// all of them, so faces compiled in one batch share it). Pure functions: callable on any thread.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "core/base/UUID.h"

namespace nolt {

inline QString qtString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An absent text is the empty string.
inline QString qtStringOrEmpty(const std::optional<std::string>& text) { return text ? qtString(*text) : QString(); }

inline std::string plainString(const QString& text) { return text.toStdString(); }

// The identifier a view hands back as text; none for an empty or malformed one.
inline std::optional<UUID> uuidOf(const QString& text) { return UUID::parse(text.toStdString()); }

}  // namespace nolt
