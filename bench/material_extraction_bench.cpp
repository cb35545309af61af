// Local material extraction against the system's own tools on the same files: the text of a
// 200-page PDF against pdftotext (the extraction reads its first 100 pages, so pdftotext runs
// on the whole file and on those 100 pages), and the recognition of 20 scanned pages against
// the tesseract command on the same images, each extraction and its tool timed as a pair in
// random interleaved order. Targets: within 1.2x of pdftotext, within 1.1x of tesseract, median
// against median. One run of either side is one whole document or scan batch.
#include "app/documents/MeetingMaterialText.h"
#include "app/documents/TextRecognizer.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"
#include "support/app/MaterialFixtures.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt {
namespace {

using namespace std::chrono_literals;

constexpr int kTextPages = 200;
constexpr int kLinesPerPage = 40;
constexpr int kScannedPages = 20;
constexpr int kLinesPerScan = 30;

const char* const kWords[] = {"budget", "launch",  "customer", "timeline", "review",  "decision", "owner",
                              "follow", "meeting", "quarter",  "design",   "release", "risk",     "support"};

test::PageLines pageLines(int page, int lines) {
    test::PageLines text;
    for (int line = 0; line < lines; ++line) {
        std::string words = fmt::format("{}.{}", page + 1, line + 1);
        for (int word = 0; word < 9; ++word) words += std::string(" ") + kWords[(page * 7 + line * 3 + word) % 14];
        text.push_back(std::move(words));
    }
    return text;
}

// The files, made once for the whole run.
struct Materials {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("nolt-material-bench-{}", getpid());
    std::filesystem::path pdf = folder / "report.pdf";
    std::vector<std::filesystem::path> scans;

    Materials() {
        std::filesystem::create_directories(folder);
        std::vector<test::PageLines> pages;
        for (int page = 0; page < kTextPages; ++page) pages.push_back(pageLines(page, kLinesPerPage));
        test::writeTextPdf(pdf, pages);
        for (int page = 0; page < kScannedPages; ++page) {
            scans.push_back(folder / fmt::format("scan-{:02}.png", page + 1));
            test::writePageImage(scans.back(), pageLines(page, kLinesPerScan), 150);
        }
    }
    ~Materials() { std::filesystem::remove_all(folder); }
};

// Made before the first timed iteration of each benchmark, so no timing includes it.
Materials& materials() {
    static Materials made;
    return made;
}

// A tool's run; false when it did not start or failed.
bool ranTool(const std::string& program, const std::vector<std::string>& arguments) {
    try {
        test::runTool(program, arguments);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What the tools wrote, removed untimed before every run so that none overwrites a file.
bool removeToolOutput() {
    std::error_code error;
    for (const char* name : {"first.txt", "ocr.txt"}) std::filesystem::remove(materials().folder / name, error);
    return !error;
}

// The extraction against pdftotext of the pages it reads (the fair reference), as a pair in
// random interleaved order.
void BM_PdfTextAgainstPdftotext(benchmark::State& state) {
    PosixFileSystem files;
    TextRecognizer recognizer;
    materials();
    auto extracted = [&] {
        auto extraction = MeetingMaterialText::extract(materials().pdf, files, recognizer, 120s);
        benchmark::DoNotOptimize(extraction);
        return extraction.text.has_value();
    };
    auto pdftotext = [] {
        return ranTool("pdftotext",
                       {"-l", "100", materials().pdf.string(), (materials().folder / "first.txt").string()});
    };
    for (auto _ : state) {
        bench::reportPair(state, "Text of a 200-page PDF vs pdftotext of the 100 pages it reads",
                          bench::timePair(20, extracted, pdftotext, removeToolOutput), 1.2);
    }
}
BENCHMARK(BM_PdfTextAgainstPdftotext)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftotextWholeFile(benchmark::State& state) {
    materials();
    for (auto _ : state)
        test::runTool("pdftotext", {materials().pdf.string(), (materials().folder / "all.txt").string()});
}
BENCHMARK(BM_PdftotextWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recognition of every scan against the tesseract command on each, as a pair in random
// interleaved order.
void BM_RecognitionAgainstTesseract(benchmark::State& state) {
    PosixFileSystem files;
    TextRecognizer recognizer;
    materials();
    auto recognized = [&] {
        for (const auto& scan : materials().scans) {
            auto extraction = MeetingMaterialText::extract(scan, files, recognizer, 600s);
            benchmark::DoNotOptimize(extraction);
            if (!extraction.text) return false;
        }
        return true;
    };
    auto tesseract = [] {
        for (const auto& scan : materials().scans) {
            if (!ranTool("tesseract", {scan.string(), (materials().folder / "ocr").string()})) return false;
        }
        return true;
    };
    for (auto _ : state) {
        bench::reportPair(state, "Recognition of 20 scanned pages vs the tesseract command",
                          bench::timePair(5, recognized, tesseract, removeToolOutput), 1.1);
    }
}
BENCHMARK(BM_RecognitionAgainstTesseract)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace nolt
