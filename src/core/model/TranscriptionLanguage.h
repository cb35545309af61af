// Which spoken language a transcription engine should expect: automatic detection ("auto"),
// or one language tag in normal form (language subtag lower-case, an optional script in title
// case directly after it, then regions upper-case or three-digit numeric; at most three
// subtags: "en", "de-CH", "zh-Hans-CN", "es-419"). Held by meetings, transcription results and
// records and this machine's settings, stored everywhere as a bare JSON string.
//
// The normal form makes typed, stored and system-supplied tags comparable: " de_ch ", "DE-ch"
// and "de-CH" are one language. A value made by `code` or read from a file may also hold any
// other non-empty trimmed text that did not parse, unchanged. Equal and hashed by the stored
// text. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class TranscriptionLanguage {
public:
    // Automatic detection, stored as "auto".
    static TranscriptionLanguage automatic();

    // The language a text names: surrounding white space and line breaks removed; empty, or
    // "auto" in any letter case, gives automatic; otherwise one to three subtags split at "-"
    // and "_" (empty pieces dropped), the first an ISO 639 language of two or three letters,
    // each further one a script of four letters (only directly after the language), an
    // ISO 3166 region of two letters or a numeric region of three characters. Nothing when
    // the text is none of these.
    static std::optional<TranscriptionLanguage> parsing(std::string_view text);
    // The parsed language, or else the trimmed text itself (letter case kept). Never fails.
    static TranscriptionLanguage code(std::string_view text);
    // An older free-text setting: the parsed language, or automatic when it does not parse.
    static TranscriptionLanguage migrated(std::string_view fromFreeText);

    const std::string& storageValue() const { return storageValue_; }
    bool isAuto() const { return storageValue_ == "auto"; }
    // The first subtag in lower case ("zh" of "zh-Hans-CN"); nothing for automatic or when
    // the value has no subtag.
    std::optional<std::string> languageCode() const;
    // "Auto" for automatic; otherwise the name of the language in `locale` (an ICU or POSIX
    // identifier), or the stored text when the locale has no name for it.
    std::string displayName(std::string_view locale) const;
    // The same in the user's current locale (Locales::current).
    std::string displayName() const;

    // Any JSON string reads as `code` of it; anything else is a typeMismatch.
    [[nodiscard]] static std::expected<TranscriptionLanguage, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(storageValue_); }

    friend bool operator==(const TranscriptionLanguage&, const TranscriptionLanguage&) = default;

private:
    explicit TranscriptionLanguage(std::string storageValue) : storageValue_(std::move(storageValue)) {}

    std::string storageValue_;
};

}  // namespace nolt

template <>
struct std::hash<nolt::TranscriptionLanguage> {
    std::size_t operator()(const nolt::TranscriptionLanguage& language) const noexcept {
        return std::hash<std::string>{}(language.storageValue());
    }
};
