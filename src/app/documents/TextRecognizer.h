// Reads the words in a picture with Tesseract and its English model, page segmentation left to
// Tesseract as its command does, and gives the recognised lines joined by line feeds. Every
// recognition has a deadline, after which it stops and fails, so that one large scan cannot
// hold the indexing queue. The model loads on the first recognition; when it cannot load,
// every recognition fails. OpenMP teams that Tesseract starts from the calling thread are sized
// by the machine's load.
//
// Owns a Tesseract engine, which is not thread-safe: one thread at a time. Not copyable.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tesseract {
class TessBaseAPI;
}

namespace nolt {

class TextRecognizer {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // 8-bit grey pixels, rows `bytesPerRow` apart.
    struct GreyImage {
        const unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        int bytesPerRow = 0;
        int dotsPerInch = 0;
    };

    TextRecognizer();
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // The lines found, possibly none (an empty text); none when recognition failed or the
    // deadline passed first.
    std::optional<std::string> recognize(const GreyImage& image, Deadline deadline);
    // The same for an image file's bytes (PNG, JPEG and the other formats Leptonica reads);
    // none when they cannot be decoded.
    std::optional<std::string> recognizeFile(std::string_view bytes, Deadline deadline);
    // The width times the height an image file's header declares, read without decoding its
    // pixels; none when Leptonica does not know the header. Any thread.
    static std::optional<std::uint64_t> declaredPixels(std::string_view bytes);

private:
    bool ready();
    std::optional<std::string> run(Deadline deadline);

    std::unique_ptr<tesseract::TessBaseAPI> engine_;
    std::optional<bool> loaded_;
};

}  // namespace nolt
