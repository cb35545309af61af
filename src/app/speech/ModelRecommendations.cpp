/*
 * Reads the table of engines, writers and hardware tiers from JSON and answers questions about it.
 * parse() checks the outer shape, builds the two engine maps and then the tiers; a flaw inside an
 * engine costs at most that engine, while a flaw in a tier's required members rejects the whole
 * resource. current() does this once per process and falls back to compiledIn() when reading or
 * parsing fails. The remaining methods only read the finished table.
 */
#include "app/speech/ModelRecommendations.h"

#include <algorithm>
#include <mutex>

#include "core/files/FileSystem.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"

namespace nolt {

namespace {

using Table = ModelRecommendations;

// The resource is a few kilobytes; anything far larger is not it.
constexpr std::uint64_t maxResourceBytes = 1 << 20;

// A value of the wrong JSON type counts as absent.
std::optional<std::string> stringAt(const JSONObject& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    // The kind is tested because the result below is dereferenced unchecked. An empty string still
    // counts as present, so a caller's value_or() does not replace it.
    if (!member || member->kind() != JSONKind::string) return std::nullopt;
    return std::string(*member->string());
}

std::optional<double> numberAt(const JSONObject& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->kind() != JSONKind::number) return std::nullopt;
    return *member->number();
}

std::optional<JSONObject> objectAt(const JSONObject& object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->kind() != JSONKind::object) return std::nullopt;
    return *member->object();
}

bool isHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One unusable member discards the file entry but not its engine: engineFrom() stores the empty
// result, and the engine merely drops out of embeddedWriters().
std::optional<GGUFFile> ggufFrom(const JSONObject& object) {
    const std::optional<std::string> url = stringAt(object, "url");
    std::optional<std::string> sha256 = stringAt(object, "sha256");
    const std::optional<JSONElement> size = object.find("size_bytes");
    const std::optional<std::string> file = stringAt(object, "file");
    if (!url || !url->starts_with("https://") || url->size() <= 8 ||
        url->find_first_of(" \t\r\n") != std::string::npos) {
        return std::nullopt;
    }
    // Without a digest of its own the file is checked against what its host publishes for it.
    if (sha256 && (sha256->size() != 64 || !isHex(*sha256))) return std::nullopt;
    if (!size || size->kind() != JSONKind::number) return std::nullopt;
    const std::expected<std::int64_t, JSONError> bytes = size->int64();
    if (!bytes || *bytes < 1) return std::nullopt;
    if (!file || file->find('/') != std::string::npos || !file->ends_with(".gguf")) return std::nullopt;
    // Digests are kept in lower case, so that two spellings of the same one compare equal as text.
    if (sha256) std::ranges::transform(*sha256, sha256->begin(), [](unsigned char c) { return std::tolower(c); });
    return GGUFFile{*url, sha256.value_or(""), *bytes, *file};
}

Table::Engine engineFrom(std::string_view id, const JSONObject& object) {
    Table::Engine engine;
    engine.id = id;
    engine.displayName = stringAt(object, "display_name").value_or(std::string(id));
    engine.downloadGB = numberAt(object, "download_gb").value_or(0);
    engine.ollamaTag = stringAt(object, "ollama_tag");
    if (const std::optional<JSONObject> gguf = objectAt(object, "gguf")) engine.gguf = ggufFrom(*gguf);
    // Only the largest number counts, whatever its key: 5.5 and 6.1 give 6.1. With no number among
    // the members the engine's value stays absent, not 0.
    if (const std::optional<JSONObject> resident = objectAt(object, "resident_gb")) {
        for (const JSONObject::Member& member : *resident) {
            if (member.value.kind() != JSONKind::number) continue;
            const double value = *member.value.number();
            engine.residentGB = engine.residentGB ? std::max(*engine.residentGB, value) : value;
        }
    }
    return engine;
}

std::map<std::string, Table::Engine> enginesFrom(const JSONObject& object) {
    std::map<std::string, Table::Engine> engines;
    for (const JSONObject::Member& member : object) {
        if (member.value.kind() != JSONKind::object) continue;
        engines.insert_or_assign(std::string(member.key), engineFrom(member.key, *member.value.object()));
    }
    return engines;
}

std::optional<Table::Tier> tierFrom(const JSONObject& object) {
    Table::Tier tier;
    const std::optional<std::string> id = stringAt(object, "id");
    const std::optional<JSONObject> match = objectAt(object, "match");
    const std::optional<JSONObject> asr = objectAt(object, "asr");
    const std::optional<JSONObject> writer = objectAt(object, "writer");
    const std::optional<std::string> message = stringAt(object, "user_message");
    // These members are required, as are a known architecture and the batch engine below; lacking
    // one, the tier is refused and parse() fails with it. The other members may be absent or of
    // the wrong type and are then left unset.
    if (!id || !match || !asr || !writer || !message) return std::nullopt;
    const std::optional<std::string> arch = stringAt(*match, "arch");
    const std::optional<HardwareProfile::Architecture> architecture =
        arch ? HardwareProfile::architectureFrom(*arch) : std::nullopt;
    const std::optional<std::string> batch = stringAt(*asr, "batch");
    if (!architecture || !batch) return std::nullopt;
    tier.id = *id;
    tier.architecture = *architecture;
    tier.memoryMinGB = numberAt(*match, "ram_gb_min");
    tier.memoryMaxGB = numberAt(*match, "ram_gb_max");
    tier.batchSpeech = *batch;
    tier.batchSpeechOverride = stringAt(*asr, "macos15_override");
    tier.writerDefault = stringAt(*writer, "default");
    tier.writerOptional = stringAt(*writer, "optional");
    if (const std::optional<JSONElement> fallbacks = writer->find("fallbacks");
        fallbacks && fallbacks->kind() == JSONKind::array) {
        const JSONArray list = *fallbacks->array();
        for (const JSONElement& element : list) {
            if (element.kind() == JSONKind::string) tier.writerFallbacks.emplace_back(*element.string());
        }
    }
    tier.writerNote = stringAt(*writer, "note");
    if (const std::optional<JSONElement> context = writer->find("num_ctx");
        context && context->kind() == JSONKind::number) {
        // A number that does not fit 32 bits leaves the context size unset and the tier valid.
        if (const std::expected<std::int32_t, JSONError> tokens = context->int32()) tier.writerContextTokens = *tokens;
    }
    // An empty object still makes an override, one with neither writer, which differs from having
    // no override at all.
    if (const std::optional<JSONObject> override = objectAt(*writer, "macos15_override")) {
        tier.writerOverride = Table::WriterOverride{stringAt(*override, "default"), stringAt(*override, "optional")};
    }
    tier.userMessage = *message;
    return tier;
}

}  // namespace

std::expected<ModelRecommendations, ModelRecommendations::ParseError> ModelRecommendations::parse(
    std::string_view bytes) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document) return std::unexpected(ParseError{document.error().message()});
    const JSONElement root = document->root();
    if (root.kind() != JSONKind::object) return std::unexpected(ParseError{"root"});
    const JSONObject object = *root.object();
    const std::optional<JSONObject> engines = objectAt(object, "engines");
    const std::optional<JSONObject> asr = engines ? objectAt(*engines, "asr") : std::nullopt;
    const std::optional<JSONObject> writer = engines ? objectAt(*engines, "writer") : std::nullopt;
    const std::optional<JSONElement> tiers = object.find("tiers");
    if (!asr || !writer || !tiers || tiers->kind() != JSONKind::array) return std::unexpected(ParseError{"root"});
    const JSONArray tierList = *tiers->array();
    // The elements are all checked to be objects before anything is built, which is what lets the
    // loop further down dereference element.object() unchecked.
    for (const JSONElement& element : tierList) {
        if (element.kind() != JSONKind::object) return std::unexpected(ParseError{"root"});
    }
    ModelRecommendations table;
    table.speech = enginesFrom(*asr);
    table.writers = enginesFrom(*writer);
    // enginesFrom() turns any object member into an engine, this one too; left in, it would be a
    // writer like the rest and could show up in the queries below. Erasing an absent key does
    // nothing.
    table.writers.erase("not_recommended");
    for (const JSONElement& element : tierList) {
        std::optional<Tier> tier = tierFrom(*element.object());
        // One bad tier rejects the table. Skipping it instead would let the computers it describes
        // fall through to a later tier or to none.
        if (!tier) return std::unexpected(ParseError{"tier"});
        table.tiers.push_back(std::move(*tier));
    }
    return table;
}

const ModelRecommendations& ModelRecommendations::current(FileSystem& files,
                                                          const std::filesystem::path& resourceFolder) {
    // The first call fixes the table for the life of the process: later calls ignore their
    // arguments, and an edited resource is seen only after a restart. The reason for a fallback is
    // dropped, whether it came from the file or from parse().
    static const ModelRecommendations table = [&] {
        const std::expected<std::string, FileError> bytes =
            files.readFile(resourceFolder / "local-model-recommendations.json", maxResourceBytes);
        if (bytes) {
            if (std::expected<ModelRecommendations, ParseError> parsed = parse(*bytes)) return std::move(*parsed);
        }
        return compiledIn();
    }();
    return table;
}

const ModelRecommendations::Tier* ModelRecommendations::tier(const HardwareProfile& profile) const {
    for (const Tier& candidate : tiers) {
        if (candidate.architecture != profile.architecture) continue;
        // Neighbouring tiers can share a number: with one of 8 to 16 and one from 16 upwards, 16
        // GB skips the first and takes the second. An absent bound is open, and where ranges
        // overlap the order of the tiers decides.
        if (candidate.memoryMinGB && profile.memoryGB < *candidate.memoryMinGB) continue;
        if (candidate.memoryMaxGB && !(profile.memoryGB < *candidate.memoryMaxGB)) continue;
        // Points into `tiers`, so it is valid only while this table lives and its tiers are not
        // changed.
        return &candidate;
    }
    return nullptr;
}

std::set<std::string> ModelRecommendations::vettedOllamaTags() const {
    std::set<std::string> tags;
    for (const auto& [id, engine] : writers) {
        if (engine.ollamaTag) tags.insert(*engine.ollamaTag);
    }
    return tags;
}

std::vector<ModelRecommendations::Engine> ModelRecommendations::embeddedWriters() const {
    std::vector<Engine> out;
    for (const auto& [id, engine] : writers) {  // a std::map walks its ids in ascending order
        // Engines are copied out, so the result does not depend on the table's lifetime.
        if (engine.gguf) out.push_back(engine);
    }
    return out;
}

}  // namespace nolt
