// The JSON layer on a meeting-shaped document of about 600 KB: parsing and visiting every value
// through the typed reader next to the parser alone, record-style lookups, and the value round
// trip (read into a JSONValue, write it back compact).
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"
#include "support/DeterministicSequence.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace nolt;

using Sequence = bench::DeterministicSequence;

// The literal 4 and A put fixed version and variant digits in the usual places. Each mask matters
// because a format width is a minimum: without 0xFFFF, a draw of 0x12345 would print five digits
// under {:04X} and break the 36-character shape.
std::string uuid(Sequence& random) {
    return fmt::format("{:08X}-{:04X}-4{:03X}-A{:03X}-{:012X}", random.next() & 0xFFFFFFFF, random.next() & 0xFFFF,
                       random.next() & 0xFFF, random.next() & 0xFFF, random.next() & 0xFFFFFFFFFFFF);
}

// ASCII words are mixed with UTF-8 sequences of two bytes (ü), three (日) and four (😀), so string
// handling can't stay on an ASCII-only path. Adding or removing a word changes the bound passed to
// below(), and with it the generated text.
constexpr const char* kWords[] = {"the",       "roadmap",  "budget", "Zürich",   "décision", "ship",  "release",
                                  "follow-up", "naïve",    "日本語", "review",   "😀",        "owner", "Q3",
                                  "metrics",   "customer", "señor",  "deadline", "notes",    "café"};

// Takes one draw per word. Zero words still give ".", so the result is never empty.
std::string sentence(Sequence& random, std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += kWords[random.below(std::size(kWords))];
    }
    text += '.';
    return text;
}

std::string longNotes(Sequence& random, std::size_t paragraphs) {
    std::string text;
    for (std::size_t i = 0; i < paragraphs; ++i) {
        // Each paragraph holds four newlines and two quotes that JSON must escape, so 180
        // paragraphs make the writer escape, and the parser unescape, 1,080 characters.
        text +=
            fmt::format("## Topic {}\n- {}\n- {} \"quoted\" / path\n\n", i, sentence(random, 12), sentence(random, 9));
    }
    return text;
}

// About 600 KB: a few dozen top-level keys, 2,400 transcript segments, audio entries, long
// notes with non-ASCII text, and nested objects of a newer version.
std::string meetingDocument() {
    // All values below come from this one sequence, so adding, removing or moving a draw changes
    // what follows it and makes timings hard to compare with earlier runs.
    Sequence random;
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("schemaVersion");
    writer.integer(2);
    writer.key("id");
    writer.string(uuid(random));
    writer.key("title");
    writer.string("Weekly roadmap review — Zürich / Tokyo");
    for (const char* key : {"createdAt", "updatedAt", "startedAt", "endedAt", "notesUpdatedAt"}) {
        writer.key(key);
        // Dividing by 7 mostly gives fractions that don't end, such as 1/7 = 0.142857…, so number
        // writing and parsing work on long digit strings rather than short round ones.
        writer.number(794000000.0 + static_cast<double>(random.below(1000000)) / 7.0);
    }
    for (int i = 0; i < 20; ++i) {
        writer.key(fmt::format("setting{}", i));
        // The settings cycle through three kinds: 0 is true, 1 a string, 2 an integer, 3 false,
        // and so on. Of the seven booleans, those at 0, 6, 12 and 18 are true.
        if (i % 3 == 0) {
            writer.boolean(i % 2 == 0);
        } else if (i % 3 == 1) {
            writer.string(sentence(random, 3));
        } else {
            writer.integer(static_cast<std::int64_t>(random.below(100000)));
        }
    }
    writer.key("tags");
    writer.beginArray();
    for (int i = 0; i < 8; ++i) {
        writer.string(kWords[random.below(std::size(kWords))]);
    }
    writer.endArray();

    writer.key("audio");
    writer.beginArray();
    // The IDs are kept so that each transcript segment can name an audio entry that exists. The
    // bound 6 in the segment loop must match this array's size.
    std::string audioIDs[6];
    for (std::string& id : audioIDs) {
        id = uuid(random);
        writer.beginObject();
        writer.key("id");
        writer.string(id);
        writer.key("source");
        writer.string(random.below(2) == 0 ? "microphone" : "system");
        writer.key("relativePath");
        writer.string(fmt::format("audio/{}.m4a", id));
        writer.key("startedAt");
        writer.number(794000000.0 + static_cast<double>(random.below(100000)) / 3.0);
        writer.key("durationSeconds");
        writer.number(static_cast<double>(random.below(360000)) / 100.0);
        writer.key("byteCount");
        writer.integer(static_cast<std::int64_t>(random.below(500000000)));
        writer.key("segment");
        writer.integer(static_cast<std::int64_t>(random.below(12)));
        writer.endObject();
    }
    writer.endArray();

    writer.key("transcriptSegments");
    writer.beginArray();
    double start = 0;
    for (int i = 0; i < 2400; ++i) {
        // A draw of 250 gives a length of 3.0, so a first segment would run from 0 to 3.0 and the
        // next would start at 3.0. Segments follow each other without gaps or overlaps.
        const double length = 0.5 + static_cast<double>(random.below(800)) / 100.0;
        writer.beginObject();
        writer.key("id");
        writer.string(uuid(random));
        writer.key("audioArtifactID");
        writer.string(audioIDs[random.below(6)]);
        writer.key("source");
        writer.string(random.below(2) == 0 ? "microphone" : "system");
        writer.key("start");
        writer.number(start);
        writer.key("end");
        writer.number(start + length);
        writer.key("text");
        writer.string(sentence(random, 3 + random.below(8)));
        writer.endObject();
        start += length;
    }
    writer.endArray();

    writer.key("aiNotes");
    writer.string(longNotes(random, 180));
    writer.key("roughNotes");
    writer.string(longNotes(random, 120));

    // The record lookups ask for nothing under this key, yet parsing still pays for it. It also
    // brings deeper nesting and the document's only nulls, one in each of the ten parts.
    writer.key("futureFeature");
    writer.beginObject();
    for (int i = 0; i < 10; ++i) {
        writer.key(fmt::format("part{}", i));
        writer.beginObject();
        writer.key("weights");
        writer.beginArray();
        for (int j = 0; j < 20; ++j) {
            writer.number(static_cast<double>(random.below(1000000)) / 997.0);
        }
        writer.endArray();
        writer.key("inner");
        writer.beginObject();
        writer.key("label");
        writer.string(sentence(random, 4));
        writer.key("enabled");
        writer.boolean(true);
        writer.key("missing");
        writer.null();
        writer.endObject();
        writer.endObject();
    }
    writer.endObject();
    writer.endObject();
    // finish() consumes the writer and reports failure through its result. Aborting on an error
    // keeps the benchmarks from timing a broken document.
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    if (!text) {
        std::abort();
    }
    // The explicit move is needed because *text is not a plain local variable: returning it
    // without the move would copy the whole string.
    return std::move(*text);
}

const std::string& document() {
    // Built on the first call and kept until exit, so references to it stay valid across
    // benchmarks. The agreement check at the end of the file normally makes that call during
    // static initialisation, before a timer runs.
    static const std::string text = meetingDocument();
    return text;
}

// A running digest of every value visited, so neither visit can be optimised away and both
// can be checked to see the same values.
struct Digest {
    // Summed in document order. Floating-point addition depends on order, so a visit that walked
    // members differently could give another total for the same values.
    double numbers = 0;
    // Counts the bytes of object keys as well as of string values, after unescaping.
    std::size_t textBytes = 0;
    std::size_t trues = 0;
    std::size_t nulls = 0;
    // Objects and arrays together. The generated document has 2,441: the root, tags, audio with 6
    // entries, the segments array with 2,400, and futureFeature with 10 parts of three containers
    // each.
    std::size_t containers = 0;
};

// Recurses once per nesting level. Elements only refer to memory owned by the parser, so the
// parser must outlive the visit and must not parse another document during it.
void visitParser(simdjson::dom::element element, Digest& digest) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::OBJECT:
            ++digest.containers;
            for (simdjson::dom::key_value_pair member : simdjson::dom::object(element)) {
                digest.textBytes += member.key.size();
                visitParser(member.value, digest);
            }
            break;
        case element_type::ARRAY:
            ++digest.containers;
            for (simdjson::dom::element child : simdjson::dom::array(element)) {
                visitParser(child, digest);
            }
            break;
        case element_type::STRING: digest.textBytes += std::string_view(element).size(); break;
        case element_type::INT64:
        case element_type::UINT64:
        // The parser tells signed, unsigned and floating-point numbers apart while the reader has
        // a single number kind. Converting all three to double lets the two sums match.
        case element_type::DOUBLE: digest.numbers += double(element); break;
        case element_type::BOOL: digest.trues += bool(element) ? 1 : 0; break;
        case element_type::NULL_VALUE: ++digest.nulls; break;
    }
}

// Must count exactly as visitParser does, key bytes included. The results are dereferenced without
// a check because the kind has already been tested in the switch.
void visitReader(JSONElement element, Digest& digest) {
    switch (element.kind()) {
        case JSONKind::object: {
            ++digest.containers;
            // The named local keeps the object alive for the whole loop. Under the range-for rules
            // before C++23, looping over *element.object() directly would leave the temporary
            // result destroyed while its members are read.
            const JSONObject object = *element.object();
            for (const JSONObject::Member& member : object) {
                digest.textBytes += member.key.size();
                visitReader(member.value, digest);
            }
            break;
        }
        case JSONKind::array: {
            ++digest.containers;
            const JSONArray array = *element.array();
            for (JSONElement child : array) {
                visitReader(child, digest);
            }
            break;
        }
        case JSONKind::string: digest.textBytes += element.string()->size(); break;
        case JSONKind::number: digest.numbers += *element.number(); break;
        case JSONKind::boolean: digest.trues += *element.boolean() ? 1 : 0; break;
        case JSONKind::null: ++digest.nulls; break;
    }
}

void setBytes(benchmark::State& state) {
    // Call this after the timing loop, when the iteration count is final. Throughput is always
    // based on the size of the source document, whatever the benchmark produces.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
    state.counters["documentBytes"] = static_cast<double>(document().size());
}

// The parser alone, with a fresh parser per document (as JSONDocument::parse does) or one
// parser kept across documents.
void BM_ParserAlone_ParseAndVisit(benchmark::State& state, bool reuseParser) {
    const std::string& text = document();
    // Lives outside the loop, so the kept parser's buffers, grown in the first iteration, serve
    // the later ones.
    std::optional<simdjson::dom::parser> kept;
    for (auto _ : state) {
        std::optional<simdjson::dom::parser> fresh;
        // In fresh mode the parser is built and destroyed inside each iteration, so its
        // allocations and their release are timed. In kept mode `fresh` stays empty and emplace()
        // runs only once.
        simdjson::dom::parser& parser = reuseParser ? (kept ? *kept : kept.emplace()) : fresh.emplace();
        Digest digest;
        // simdjson needs padding after its input, and this overload may copy the text to provide
        // it, so that copy can be part of the time.
        visitParser(parser.parse(text.data(), text.size()).value(), digest);
        benchmark::DoNotOptimize(digest);
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_ParserAlone_ParseAndVisit, freshParser, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParserAlone_ParseAndVisit, keptParser, true)->Unit(benchmark::kMicrosecond);

void BM_Reader_ParseAndVisit(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        // The document needs a name because the elements visited below depend on it. Its
        // destruction at the end of each iteration is timed too.
        const JSONDocument parsed = JSONDocument::parse(text).value();
        Digest digest;
        visitReader(parsed.root(), digest);
        benchmark::DoNotOptimize(digest);
    }
    setBytes(state);
}
BENCHMARK(BM_Reader_ParseAndVisit)->Unit(benchmark::kMicrosecond);

// What a record decoder does: typed lookups by key on every segment and audio entry.
void BM_Reader_ParseAndLookUpRecords(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        const JSONDocument parsed = JSONDocument::parse(text).value();
        const JSONObject meeting = parsed.root().object().value();
        double total = 0;
        std::size_t bytes = meeting.required<std::string_view>("title")->size();
        const JSONArray segments = meeting.required<JSONArray>("transcriptSegments").value();
        for (JSONElement element : segments) {
            const JSONObject segment = element.object().value();
            // Each segment costs six required lookups and one optional one, 16,800 in all over
            // 2,400 segments. A missing or mistyped required key is not handled here, so the keys
            // and types must stay in step with meetingDocument().
            bytes += segment.required<std::string_view>("id")->size();
            bytes += segment.required<std::string_view>("audioArtifactID")->size();
            bytes += segment.required<std::string_view>("source")->size();
            bytes += segment.required<std::string_view>("text")->size();
            total += *segment.required<double>("end") - *segment.required<double>("start");
            // The generator never writes this key, so each lookup measures the cost of an absent
            // member and adds 0.
            total += segment.optional<double>("speakerConfidence")->value_or(0);
        }
        const JSONArray audioList = meeting.required<JSONArray>("audio").value();
        for (JSONElement element : audioList) {
            const JSONObject audio = element.object().value();
            total += static_cast<double>(*audio.required<std::int64_t>("byteCount"));
            // Read as 32 bits to cover the narrower integer path; the generator keeps these values
            // below 12.
            total += static_cast<double>(*audio.required<std::int32_t>("segment"));
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(bytes);
    }
    setBytes(state);
}
BENCHMARK(BM_Reader_ParseAndLookUpRecords)->Unit(benchmark::kMicrosecond);

// The round trip: parse, build a JSONValue of the whole document, write it back compact.
void BM_Value_RoundTrip(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        // The parsed document is a temporary destroyed at the end of this statement, so the value
        // must not refer back to it when it is written on the next line.
        const JSONValue value = JSONDocument::parse(text).value().root().toValue();
        std::string written = JSONWriter::write(value, JSONStyle::compact).value();
        benchmark::DoNotOptimize(written);
    }
    setBytes(state);
}
BENCHMARK(BM_Value_RoundTrip)->Unit(benchmark::kMicrosecond);

void BM_Value_Build(benchmark::State& state) {
    // Parsed once before the loop, so only building the value and freeing it are timed.
    const JSONDocument parsed = JSONDocument::parse(document()).value();
    for (auto _ : state) {
        JSONValue value = parsed.root().toValue();
        benchmark::DoNotOptimize(value);
    }
    setBytes(state);
}
BENCHMARK(BM_Value_Build)->Unit(benchmark::kMicrosecond);

void BM_Value_Write(benchmark::State& state, JSONStyle style) {
    const JSONValue value = JSONDocument::parse(document()).value().root().toValue();
    for (auto _ : state) {
        std::string written = JSONWriter::write(value, style).value();
        benchmark::DoNotOptimize(written);
    }
    // The rate counts the compact source's bytes for both styles, so prettySorted's figure is not
    // its output size per second.
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_Value_Write, compact, JSONStyle::compact)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Value_Write, prettySorted, JSONStyle::prettySorted)->Unit(benchmark::kMicrosecond);

// Both visits must see the same values, or the comparison above means nothing.
[[maybe_unused]] const bool kVisitsAgree = [] {
    Digest parser;
    Digest reader;
    simdjson::dom::parser simdjsonParser;
    // Runs at static initialisation, so a mismatch stops the program even when a filter selects
    // none of these benchmarks.
    visitParser(simdjsonParser.parse(document().data(), document().size()).value(), parser);
    visitReader(JSONDocument::parse(document()).value().root(), reader);
    // Exact comparison of the doubles works because both visits add the same values in the same
    // order; a tolerance could hide a lost small number.
    if (parser.numbers != reader.numbers || parser.textBytes != reader.textBytes || parser.trues != reader.trues ||
        parser.nulls != reader.nulls || parser.containers != reader.containers) {
        std::abort();
    }
    return true;
}();

}  // namespace
