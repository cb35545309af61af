/*
 * Reads a PDF page by page through Poppler and falls back to optical recognition where a page
 * yields no text. The loop gathers labelled page blocks and two counters, recognised and skipped;
 * the blocks then go through the shared finishing step, and the counters become sentences added to
 * its note. A page that stays empty after both attempts leaves no block, so page labels can have
 * gaps.
 */
#include "app/documents/PdfMaterialText.h"

#include "core/text/Whitespace.h"

#include <fmt/format.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace nolt::PdfMaterialText {

namespace {

// The byte array carries no terminator, so the string is built from its range.
std::string utf8(const poppler::ustring& text) {
    const poppler::byte_array bytes = text.to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

// The page drawn on white to fit the square, from its media box, in grey.
std::string recognizePage(const poppler::page& page, TextRecognizer& recognizer, TextRecognizer::Deadline deadline) {
    const poppler::rectf box = page.page_rect(poppler::media_box);
    // Scaling by the longer side keeps the proportions and bounds the bitmap. A 612 × 792 point
    // page gives 72 × 1800 / 792, about 163.6 dots per inch, and so an image of roughly 1,391 ×
    // 1,800 pixels. An empty box stops here, before it could become a divisor.
    const double longest = std::max(box.width(), box.height());
    if (longest <= 0) return {};
    const double dotsPerInch = 72.0 * pageImagePoints / longest;
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_gray8);
    const poppler::image image = renderer.render_page(&page, dotsPerInch, dotsPerInch);
    if (!image.is_valid()) return {};
    // The grey view borrows the rendered image's pixels, so the image must stay alive until
    // recognition returns. The resolution is rounded to a whole number: 163.6 becomes 164.
    const TextRecognizer::GreyImage grey{reinterpret_cast<const unsigned char*>(image.const_data()), image.width(),
                                         image.height(), image.bytes_per_row(), static_cast<int>(dotsPerInch + 0.5)};
    return recognizer.recognize(grey, deadline).value_or("");
}

// Poppler's complaints about damaged files go nowhere: the note tells the person.
void quiet(const std::string&, void*) {}

}  // namespace

MeetingMaterialText::Extraction extract(std::string_view bytes, TextRecognizer& recognizer,
                                        TextRecognizer::Deadline deadline) {
    // Poppler keeps this handler for the whole process, not for one document.
    poppler::set_debug_error_function(quiet, nullptr);
    // Poppler reads from the caller's buffer without copying it, so the bytes must stay in place
    // while the document exists.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    // A locked document is one that still needs a password; it gets the same answer as one that
    // cannot be parsed.
    if (!document || document->is_locked()) return {std::nullopt, "Could not read PDF text."};

    const int pageCount = document->pages();
    const int limit = std::min(pageCount, maximumPages);
    std::vector<std::string> pages;
    int recognised = 0;
    int skipped = 0;
    for (int index = 0; index < limit; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) continue;
        // Reading order, as pdftotext gives it by default.
        std::string text(
            Whitespace::trimmed(utf8(page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout))));
        if (text.empty()) {
            // The limit counts attempts, not successes: a page whose recognition finds nothing
            // still uses up one of the 20. Later pages with a text layer are read as usual.
            if (recognised == maximumRecognisedPages) {
                ++skipped;
            } else {
                ++recognised;
                text = recognizePage(*page, recognizer, deadline);
            }
        }
        if (!text.empty()) pages.push_back(fmt::format("[Page {}]\n{}", index + 1, text));
    }

    MeetingMaterialText::Extraction extraction =
        MeetingMaterialText::finish(fmt::format("{}", fmt::join(pages, "\n\n")),
                                    fmt::format("No readable text found in the first {} pages.", limit));
    // The recognition sentence is added when some text was found, whereas the skipped and unread
    // pages below are reported either way.
    if (extraction.text && recognised > 0) {
        extraction.note +=
            fmt::format(" On-device OCR checked {} image-only page{}.", recognised, recognised == 1 ? "" : "s");
    }
    if (skipped > 0) {
        extraction.note +=
            fmt::format(" {} image-only pages were not indexed because this PDF reached the {}-page OCR limit.",
                        skipped, maximumRecognisedPages);
    }
    if (pageCount > maximumPages) extraction.note += fmt::format(" Pages after {} were not indexed.", maximumPages);
    return extraction;
}

}  // namespace nolt::PdfMaterialText
