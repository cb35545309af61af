// The text of a meeting's materials, read on this machine and never by an AI provider: PDFs
// (text layer, and optical recognition of image-only pages), plain and rich text, images, and
// Word, PowerPoint and Excel files. extract() never fails outward: every problem becomes an
// extraction without text and with a fixed note for people, and the file stays attached.
// promptContext() turns a meeting's materials into one bounded block for a note writer.
//
// Every length counts user-perceived characters. extract() is slow (rendering, recognition) and
// runs only on LocalMaterialIndexer's queue; the rest is pure and runs on any thread.
#pragma once

#include "core/files/FileSystem.h"
#include "core/model/MeetingAttachment.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nolt {

class TextRecognizer;

namespace MeetingMaterialText {

struct Extraction {
    // Trimmed, never empty, at most 40,000 characters; none when nothing readable was found.
    std::optional<std::string> text;
    // One or more sentences for people on what was and was not indexed.
    std::string note;

    bool operator==(const Extraction&) const = default;
};

inline constexpr std::uint64_t maximumFileBytes = 25'000'000;
inline constexpr std::size_t maximumTextCharacters = 40'000;
inline constexpr std::size_t promptBudgetCharacters = 12'000;
// An image declaring more pixels than this is never decoded: whole, it would take gigabytes.
inline constexpr std::uint64_t maximumImagePixels = 40'000'000;

// Reads `file` by its lower-cased extension through `files`; image-only PDF pages and images go
// to `recognizer`, which is used on the caller's thread.
// Optical recognition stops `recognitionTime` after the read begins, for the whole document.
Extraction extract(const std::filesystem::path& file, FileSystem& files, TextRecognizer& recognizer,
                   std::chrono::steady_clock::duration recognitionTime);

// `text` trimmed at both ends and cut to 40,000 characters, with "Text indexed locally." or the
// note that says it was cut; nothing left gives no text and `emptyNote`.
Extraction finish(std::string_view text, std::string_view emptyNote);

// "FILE: <display name>" and each material's context text, cut so that the texts together stay
// within 12,000 characters; blocks joined by a blank line; empty without material text.
std::string promptContext(std::span<const MeetingAttachment> attachments);

}  // namespace MeetingMaterialText

}  // namespace nolt
