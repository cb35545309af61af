// Local material extraction against the system's own tools on the same files: the text of a
// 200-page PDF against pdftotext (the extraction reads its first 100 pages, so pdftotext runs
// on the whole file and on those 100 pages), and the recognition of 20 scanned pages against
// the tesseract command on the same images. Targets: within 1.2x of pdftotext, within 1.1x of
// tesseract. One iteration of each is one whole document or scan batch.
#include "app/detail/MeetingMaterialText.h"
#include "app/detail/TextRecognizer.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"
#include "support/app/MaterialFixtures.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>

namespace nolt {
namespace {

using namespace std::chrono_literals;

constexpr int kTextPages = 200;
constexpr int kLinesPerPage = 40;
constexpr int kScannedPages = 20;
constexpr int kLinesPerScan = 30;

const char* const kWords[] = {"budget", "launch", "customer", "timeline", "review", "decision", "owner",
                              "follow",  "meeting", "quarter",  "design",  "release", "risk",    "support"};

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

void BM_ExtractPdfText(benchmark::State& state) {
    PosixFileSystem files;
    TextRecognizer recognizer;
    materials();
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        auto extraction = MeetingMaterialText::extract(materials().pdf, files, recognizer, 120s);
        if (!extraction.text) state.SkipWithError("no text");
        benchmark::DoNotOptimize(extraction);
    }
    bench::keep(state, "extraction", runs);
}
BENCHMARK(BM_ExtractPdfText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftotextWholeFile(benchmark::State& state) {
    materials();
    for (auto _ : state) test::runTool("pdftotext", {materials().pdf.string(), (materials().folder / "all.txt").string()});
}
BENCHMARK(BM_PdftotextWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftotextFirst100Pages(benchmark::State& state) {
    materials();
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        test::runTool("pdftotext", {"-l", "100", materials().pdf.string(), (materials().folder / "first.txt").string()});
    }
    bench::keep(state, "pdftotext of 100 pages", runs);
    // The pages the extraction reads are the fair reference.
    bench::keptPair("Text of a 200-page PDF vs pdftotext of the 100 pages it reads", "extraction",
                    "pdftotext of 100 pages", 1.2);
}
BENCHMARK(BM_PdftotextFirst100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecognizeScans(benchmark::State& state) {
    PosixFileSystem files;
    TextRecognizer recognizer;
    materials();
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        for (const auto& scan : materials().scans) {
            auto extraction = MeetingMaterialText::extract(scan, files, recognizer, 600s);
            if (!extraction.text) state.SkipWithError("no text");
            benchmark::DoNotOptimize(extraction);
        }
    }
    bench::keep(state, "recognition", runs);
}
BENCHMARK(BM_RecognizeScans)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_TesseractCommand(benchmark::State& state) {
    materials();
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        for (const auto& scan : materials().scans) {
            test::runTool("tesseract", {scan.string(), (materials().folder / "ocr").string()});
        }
    }
    bench::keep(state, "tesseract", runs);
    bench::keptPair("Recognition of 20 scanned pages vs the tesseract command", "recognition", "tesseract", 1.1);
}
BENCHMARK(BM_TesseractCommand)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace nolt
