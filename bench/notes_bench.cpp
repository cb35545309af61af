// Note documents: parsing and keying long AI notes, and exporting them as Markdown and DOCX.
// Targets: parsing 2,000 lines under 20 ms; the DOCX of the same notes under 50 ms.
#include "core/model/Meeting.h"
#include "core/notes/DocxPackage.h"
#include "core/notes/MeetingExport.h"
#include "core/notes/NoteDocument.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <string>

namespace nolt {
namespace {

// AI notes of `lines` lines in the shapes note writers produce: section headings, bullets of
// one to three sentences, nested bullets, paragraphs over several lines and a table.
std::string longNotes(int lines) {
    static const char* const kSections[] = {"## Summary", "## Decisions", "### Action items", "Open questions",
                                            "**Follow-ups:**"};
    std::string notes;
    for (int line = 0; line < lines; ++line) {
        const int n = line % 40;
        if (n == 0) {
            notes += kSections[(line / 40) % 5];
        } else if (n < 20) {
            notes += (n % 4 == 0 ? "  - " : "- ");
            notes += "Ana will send the pricing deck " + std::to_string(line) + " to finance by Friday.";
            if (n % 3 == 0) {
                notes += " Ben reviews the numbers first. Dr. Lee signs off on the €12.5k budget?";
            }
        } else if (n < 30) {
            notes += "The team discussed rollout step " + std::to_string(line) + " and the café menu, déjà vu.";
        } else if (n == 30) {
            notes += "";
        } else if (n < 36) {
            notes += "| Owner " + std::to_string(line) + " | Task | Due |";
        } else {
            notes += std::to_string(n) + ". Numbered point " + std::to_string(line) + ". Then another one!";
        }
        notes += '\n';
    }
    return notes;
}

void BM_ParseAndKeyNotes(benchmark::State& state) {
    const std::string notes = longNotes(static_cast<int>(state.range(0)));
    std::size_t claims = 0;
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        const NoteDocument document(notes);
        claims = document.claims().size();
        benchmark::DoNotOptimize(claims);
    }
    state.counters["statements"] = static_cast<double>(claims);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * notes.size()));
    const std::string lines = std::to_string(state.range(0));
    bench::keep(state, "parse " + lines, runs);
    bench::keptBound("Parse and keying of " + lines + " lines of notes", "parse " + lines, 0.5, 20);
}
BENCHMARK(BM_ParseAndKeyNotes)->Arg(2000)->Unit(benchmark::kMillisecond);

Meeting meetingWithNotes(int lines) {
    Meeting meeting;
    meeting.title = "Quarterly planning";
    meeting.enhancedNotes = longNotes(lines);
    return meeting;
}

// The full notes export of the meeting, rendered as Markdown.
void BM_ExportNotesAsMarkdown(benchmark::State& state) {
    const Meeting meeting = meetingWithNotes(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        size = MeetingExport::notes(meeting, {.dateText = "Monday"}).markdown().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ExportNotesAsMarkdown)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same export as the bytes of a DOCX file.
void BM_ExportNotesAsDocx(benchmark::State& state) {
    const Meeting meeting = meetingWithNotes(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    bench::Runs runs;
    for (auto _ : state) {
        const bench::TimedScope timed(runs);
        size = DocxPackage::bytes(MeetingExport::notes(meeting, {.dateText = "Monday"}), {.year = 2026})->size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
    const std::string lines = std::to_string(state.range(0));
    bench::keep(state, "docx " + lines, runs);
    bench::keptBound("DOCX of " + lines + " lines of notes", "docx " + lines, 0.5, 50);
}
BENCHMARK(BM_ExportNotesAsDocx)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nolt
