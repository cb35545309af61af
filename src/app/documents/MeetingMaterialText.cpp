/*
 * Turns a file into bounded text and a note, choosing the reader by the file's extension. Office
 * files are passed on by path, while the other kinds are read into memory first and then decoded,
 * parsed or recognized. Plain text, rich text and images end in finish(), which trims, cuts and
 * picks the note. promptContext() works later, on texts already stored with the attachments.
 */
#include "app/documents/MeetingMaterialText.h"

#include "app/documents/OfficeMaterialText.h"
#include "app/documents/PdfMaterialText.h"
#include "app/documents/RichTextReader.h"
#include "app/documents/TextRecognizer.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf16.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace nolt::MeetingMaterialText {

namespace {

constexpr std::string_view kTooLargeNote = "Too large to index locally; the original file is still attached.";

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool isOneOf(std::string_view extension, std::initializer_list<std::string_view> extensions) {
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// UTF-8 is tried first. Bytes that are neither encoding become an empty string, which finish()
// turns into the caller's note.
std::string plainText(std::string bytes) {
    if (Utf8::isValid(bytes)) return bytes;
    return Utf16::decoded(bytes).value_or("");
}

Extraction image(std::string_view bytes, TextRecognizer& recognizer, TextRecognizer::Deadline deadline) {
    // The header first: a small file can declare an image far larger than memory.
    const std::optional<std::uint64_t> pixels = TextRecognizer::declaredPixels(bytes);
    // An image of exactly 40,000,000 pixels still passes, and so does one whose header gives no
    // size, which is left to the recognizer.
    if (pixels && *pixels > maximumImagePixels) {
        return {std::nullopt,
                "This image has too many pixels to read its text locally; the original file is still attached."};
    }
    const std::optional<std::string> lines = recognizer.recognizeFile(bytes, deadline);
    if (!lines) return {std::nullopt, "Could not read text in this image."};
    return finish(*lines, "No readable text found in this image.");
}

}  // namespace

Extraction extract(const std::filesystem::path& file, FileSystem& files, TextRecognizer& recognizer,
                   std::chrono::steady_clock::duration recognitionTime) {
    // The extension comes with its dot, so ".PDF" becomes "pdf". A file without one keeps an empty
    // string and ends at the note for unsupported types.
    std::string extension = file.extension().string();
    if (!extension.empty()) extension = lowercased(extension.substr(1));

    const auto status = files.status(file);
    if (!status || status->size > maximumFileBytes) return {std::nullopt, std::string(kTooLargeNote)};

    const bool pdf = extension == "pdf";
    const bool text = isOneOf(extension, {"txt", "md", "csv"});
    const bool rtf = extension == "rtf";
    const bool picture = isOneOf(extension, {"png", "jpg", "jpeg", "heic"});
    // Leaves before the read below, because the office reader opens the archive from the path
    // itself.
    if (isOneOf(extension, {"docx", "pptx", "xlsx"})) return OfficeMaterialText::extract(file, extension);
    if (!pdf && !text && !rtf && !picture) {
        return {std::nullopt, "Attached for reference. Text indexing for this file type is not available yet."};
    }

    // The same bound again while reading, should the file have grown since.
    std::expected<std::string, FileError> bytes = files.readFile(file, maximumFileBytes);
    // One deadline for the whole document: the pages of a PDF share it rather than getting the
    // full time each.
    const TextRecognizer::Deadline deadline = std::chrono::steady_clock::now() + recognitionTime;
    if (pdf) {
        if (!bytes) return {std::nullopt, "Could not read PDF text."};
        return PdfMaterialText::extract(*bytes, recognizer, deadline);
    }
    // A failed read and undecodable bytes both arrive as empty text and so get the same note.
    if (text) return finish(bytes ? plainText(std::move(*bytes)) : "", "Could not read text in this file.");
    if (rtf) {
        const std::optional<std::string> body = bytes ? RichTextReader::plainText(*bytes) : std::nullopt;
        return finish(body.value_or(""), "Could not read RTF text.");
    }
    if (!bytes) return {std::nullopt, "Could not read text in this image."};
    return image(*bytes, recognizer, deadline);
}

Extraction finish(std::string_view text, std::string_view emptyNote) {
    const std::string_view trimmed = Whitespace::trimmed(text);
    if (trimmed.empty()) return {std::nullopt, std::string(emptyNote)};
    const std::string_view kept = Graphemes::prefix(trimmed, maximumTextCharacters);
    // The kept part is a prefix of the trimmed text, so equal byte sizes mean that nothing was
    // cut.
    if (kept.size() == trimmed.size()) return {std::string(trimmed), "Text indexed locally."};
    return {std::string(kept),
            fmt::format("Indexed the first {} characters; the original file is attached.", maximumTextCharacters)};
}

std::string promptContext(std::span<const MeetingAttachment> attachments) {
    std::size_t budget = promptBudgetCharacters;
    std::vector<std::string> blocks;
    for (const MeetingAttachment& attachment : attachments) {
        const std::string text = attachment.contextText();
        if (text.empty() || budget == 0) continue;
        // Cutting to what is left keeps the subtraction below from wrapping. With texts of 7,000,
        // 8,000 and 500 characters, the second is cut to 5,000 and the third is left out. The FILE
        // lines are not counted.
        const std::string_view cut = Graphemes::prefix(text, budget);
        blocks.push_back(fmt::format("FILE: {}\n{}", attachment.displayName, cut));
        budget -= Graphemes::count(cut);
    }
    return fmt::format("{}", fmt::join(blocks, "\n\n"));
}

}  // namespace nolt::MeetingMaterialText
