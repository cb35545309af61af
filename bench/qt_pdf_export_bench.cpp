// The PDF export per page: long notes (about forty pages) laid out and written, the time divided
// by the pages of the file ("per page"; its p95 over the repetitions should stay under 15 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "app/exports/qt/PDFExport.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Times whole exports of one generated document, then counts the page objects in the PDF left on
// disk and divides each round by that count. The summary's percentile and bound therefore work on
// milliseconds per page, while the benchmark's own counters derive a mean from the total time.
constexpr int kParagraphs = 1200;

// The page objects of the PDF file ("/Type /Page", not "/Pages").
double pagesOf(const fs::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The trailing [^s] consumes one character after "/Page", so "/Type /Page" followed by a
    // newline counts and "/Type /Pages" does not. A file that can't be opened gives empty bytes
    // and a count of 0.
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<double>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

void BM_PDFPerPage(benchmark::State& state) {
    MeetingExportDocument document{.title = "Weekly sync", .subtitle = "Wednesday, May 1, 2024", .blocks = {}};
    for (int i = 0; i < kParagraphs; ++i) {
        document.blocks.emplace_back(
            MeetingExportDocument::Paragraph{{{.text = "We talked about the launch and who writes the release notes.",
                                               .bold = false,
                                               .italic = false}}});
    }
    PosixFileSystem files;
    const fs::path pdf = fs::temp_directory_path() / "nolt-pdf-bench.pdf";
    std::vector<double> rounds;
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        if (!PDFExport::write(document, pdf, PDFPageSize::letter(), "Wednesday, May 1, 2024", files)) {
            state.SkipWithError("the PDF was not written");
        }
        // A failed write still adds its time here; the error branch after the loop clears all
        // rounds.
        rounds.push_back(bench::milliseconds(start));
    }
    const double pages = pagesOf(pdf);
    if (pages > 0 && !state.error_occurred()) {
        // Every round writes the same document to the same path, so the last file's count serves
        // them all: 400 ms over 40 pages becomes 10 ms.
        for (double& round : rounds) round /= pages;
    } else {
        if (!state.error_occurred()) state.SkipWithError("the PDF has no pages");
        rounds.clear();
    }
    bench::keep(state, "per page", rounds);
    bench::keptBound("PDF export of long notes, per page, p95", "per page", 0.95, 15);
    state.counters["pages"] = pagesOf(pdf);
    // Inverting the rate gives seconds per page: 40 pages over 10 iterations in 4 s is 100 pages
    // per second, shown as 0.01 s.
    state.counters["per page"] =
        benchmark::Counter(pagesOf(pdf), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Removal comes last because each pagesOf call above reads the file again.
    fs::remove(pdf);
}
BENCHMARK(BM_PDFPerPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
