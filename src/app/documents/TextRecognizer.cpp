/*
 * Wraps a Tesseract engine that loads its model on first use and reads text from raw grey pixels
 * or an encoded image. Both entry points check the deadline and the model, set the engine's image
 * and then share one function that recognises, collects the lines and clears the engine. The
 * engine holds the current image and results, so calls on one object must not overlap. A separate
 * check reads an image's declared size without using the engine.
 */
#include "app/documents/TextRecognizer.h"

#include "core/text/Whitespace.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <limits>

namespace nolt {

namespace {

// Leptonica's function takes the address of the pointer, which it also sets to null; here that is
// the local copy.
struct PixDestroy {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

// Tesseract returns its text as an array made with new[], which a plain delete must not release.
struct TextDelete {
    void operator()(char* text) const { delete[] text; }
};

}  // namespace

TextRecognizer::TextRecognizer() : engine_(std::make_unique<tesseract::TessBaseAPI>()) {}

TextRecognizer::~TextRecognizer() {
    if (loaded_.value_or(false)) engine_->End();
}

bool TextRecognizer::ready() {
    // Loading is tried once and the outcome is kept, so after a failure later calls return at once
    // instead of trying again.
    if (!loaded_) {
        // Tesseract parallelises with OpenMP, whose waiting threads spin: on a busy machine that
        // made one page take minutes instead of seconds. Teams started from this thread are
        // sized by the machine's load instead.
        omp_set_dynamic(1);
        // The model of the system's tesseract-ocr-eng package, where the library looks by default.
        loaded_ = engine_->Init(nullptr, "eng", tesseract::OEM_DEFAULT) == 0;
        if (*loaded_) {
            engine_->SetPageSegMode(tesseract::PSM_AUTO);
            // Tesseract's own remarks (estimated resolutions and the like) go nowhere.
            engine_->SetVariable("debug_file", "/dev/null");
        }
    }
    return *loaded_;
}

std::optional<std::string> TextRecognizer::recognize(const GreyImage& image, Deadline deadline) {
    if (std::chrono::steady_clock::now() >= deadline || !ready() || !image.pixels || image.width <= 0 ||
        image.height <= 0) {
        return std::nullopt;
    }
    // The 1 is the number of bytes per pixel: 8-bit grey. The row length is passed separately
    // because rows may be padded.
    engine_->SetImage(image.pixels, image.width, image.height, 1, image.bytesPerRow);
    // The resolution belongs to the image just set, so this has to follow that call.
    if (image.dotsPerInch > 0) engine_->SetSourceResolution(image.dotsPerInch);
    return run(deadline);
}

std::optional<std::string> TextRecognizer::recognizeFile(std::string_view bytes, Deadline deadline) {
    // Past the deadline the model is not even loaded.
    if (std::chrono::steady_clock::now() >= deadline || !ready()) return std::nullopt;
    std::unique_ptr<Pix, PixDestroy> pix(pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size()));
    if (!pix) return std::nullopt;
    engine_->SetImage(pix.get());
    return run(deadline);
}

// Reads the header without decoding the pixels, so a caller can learn the size before paying for
// the bitmap.
std::optional<std::uint64_t> TextRecognizer::declaredPixels(std::string_view bytes) {
    l_int32 format = 0;
    l_int32 width = 0;
    l_int32 height = 0;
    l_int32 bitsPerSample = 0;
    l_int32 samplesPerPixel = 0;
    l_int32 colourMapped = 0;
    if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &format, &width, &height,
                         &bitsPerSample, &samplesPerPixel, &colourMapped) != 0 ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Both sides are widened before multiplying: 50,000 × 50,000 is 2,500,000,000, more than a
    // 32-bit signed integer holds.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

std::optional<std::string> TextRecognizer::run(Deadline deadline) {
    // The time is measured afresh here because loading the model and decoding the image may have
    // used some of it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        engine_->Clear();
        return std::nullopt;
    }
    tesseract::ETEXT_DESC monitor;
    // The engine takes a 32-bit count of milliseconds, so a deadline more than about 24.8 days
    // away is capped rather than wrapped.
    monitor.set_deadline_msecs(static_cast<std::int32_t>(
        std::min<std::chrono::milliseconds::rep>(left.count(), std::numeric_limits<std::int32_t>::max())));
    // A run that overstepped the deadline counts as failed, and its partial text is not used.
    const bool recognised = engine_->Recognize(&monitor) == 0 && !monitor.deadline_exceeded();
    std::optional<std::string> text;
    if (recognised) {
        // From here on the result is present: a page without text gives an empty string, while
        // failure or lack of time gives none.
        text.emplace();
        std::unique_ptr<tesseract::ResultIterator> lines(engine_->GetIterator());
        if (lines) {
            do {
                std::unique_ptr<char, TextDelete> line(lines->GetUTF8Text(tesseract::RIL_TEXTLINE));
                // In a do-while loop, continue goes to the condition, so the iterator still
                // advances past a line without text.
                if (!line) continue;
                const std::string_view trimmed = Whitespace::trimmed(line.get());
                if (trimmed.empty()) continue;
                if (!text->empty()) *text += '\n';
                text->append(trimmed);
            } while (lines->Next(tesseract::RIL_TEXTLINE));
        }
    }
    // Releases the image and results before the next call. The iterator, which refers to those
    // results, has already gone out of scope.
    engine_->Clear();
    return text;
}

}  // namespace nolt
