// The compiled-in recommendation table; its texts name this computer where they would name a
// Mac. The model-hosting site and the files' SHA-256 digests are the deployment's: this build
// knows the site and each file's pinned revision and size but no digest, so the model
// downloader reads each file's SHA-256 from the site's own file list for that revision before
// fetching a byte (and fetches nothing when the site says nothing about the file); a
// deployment's "local-model-recommendations.json" may supply the digests itself.
#include "app/speech/ModelRecommendations.h"
#include "core/model/BuiltInSpeechEngine.h"

namespace nolt {

namespace {

using Table = ModelRecommendations;
using Architecture = HardwareProfile::Architecture;

// Each path handed to writer() starts with a slash, so the site is kept without a trailing one;
// the two are joined with nothing in between.
constexpr const char* kModelSite = "https://huggingface.co";

// Speech engines have neither a tag, nor a model file, nor a resident size: the last three members
// stay empty, where writer() fills them.
Table::Engine speechEngine(std::string id, std::string name, double downloadGB) {
    return Table::Engine{std::move(id), std::move(name), downloadGB, std::nullopt, std::nullopt, std::nullopt};
}

Table::Engine writer(std::string id, std::string name, double downloadGB, std::string tag, double residentGB,
                     std::string fileName, std::int64_t sizeBytes, std::string path) {
    // The address is the site followed by the path, which carries the full revision, so it keeps
    // naming the same bytes when the repository moves on. A new revision therefore needs its
    // sizeBytes updated with it. The file name is passed separately although the path ends in it
    // too; change both together.
    GGUFFile file{std::string(kModelSite) + path, "", sizeBytes, std::move(fileName)};
    return Table::Engine{std::move(id), std::move(name), downloadGB, std::move(tag), std::move(file), residentGB};
}

// Builds the table in two stages: the engines, keyed by id, then the tiers, which refer to engines
// by id only. Nothing here checks that an id used by a tier exists among the engines, so a
// misspelt one still compiles.
Table makeTable() {
    Table table;
    // The elements of a braced list are const, so the loop takes each by value; that copy is what
    // gets moved into the table. The id serves as the key and also stays inside the engine.
    for (Table::Engine engine : {
             speechEngine("parakeet-v3-coreml", "Whisper v3 (on-device)", 0.47),
             speechEngine("parakeet-ultra-coreml", "Whisper v3 large (on-device)", 0.6),
             speechEngine("apple-speechtranscriber", std::string(builtInSpeechEngineName), 0),
             speechEngine("apple-sfspeech-legacy", std::string(builtInSpeechEngineName), 0),
             speechEngine("ollama-gemma4-e2b-audio", "Gemma 4 audio via Ollama (experimental)", 4.3),
             speechEngine("vibevoice-asr-4bit", "VibeVoice ASR with speakers (experimental)", 5.71),
         }) {
        table.speech.emplace(engine.id, std::move(engine));
    }
    // downloadGB and sizeBytes are entered separately and neither is computed from the other:
    // gemma has 4.3 beside 3349516256 bytes. Update each on its own when a model changes.
    for (Table::Engine engine : {
             Table::Engine{"apple-foundation-models", "The platform's built-in model (on-device)", 0, std::nullopt,
                           std::nullopt, std::nullopt},
             writer("gemma4-e2b-it-qat", "Gemma 4 E2B (small, fast)", 4.3, "gemma4:e2b-it-qat", 3.8,
                    "gemma-4-E2B_q4_0-it.gguf", 3349516256,
                    "/google/gemma-4-E2B-it-qat-q4_0-gguf/resolve/675cff42a74c774d6cb76f76d8eacb49b48c9b93/"
                    "gemma-4-E2B_q4_0-it.gguf"),
             writer(
                 "gpt-oss-20b", "gpt-oss 20B (careful, fast)", 13.0, "gpt-oss:20b", 12.9, "gpt-oss-20b-MXFP4.gguf",
                 12109566624,
                 "/ggml-org/gpt-oss-20b-GGUF/resolve/ef9b12f2ff56c69cf32153a02784e7a3c88bf524/gpt-oss-20b-MXFP4.gguf"),
             writer("qwen3.6-35b-a3b", "Qwen 3.6 35B-A3B (best notes)", 22.0, "qwen3.6:35b-a3b", 22.3,
                    "Qwen3.6-35B-A3B-UD-Q4_K_M.gguf", 22134528992,
                    "/unsloth/Qwen3.6-35B-A3B-GGUF/resolve/a483e9e6cbd595906af30beda3187c2663a1118c/"
                    "Qwen3.6-35B-A3B-UD-Q4_K_M.gguf"),
             writer("qwen3.5-9b", "qwen3.5-9b", 6.6, "qwen3.5:9b", 6.6, "Qwen3.5-9B-Q4_K_M.gguf", 5680522464,
                    "/unsloth/Qwen3.5-9B-GGUF/resolve/3885219b6810b007914f3a7950a8d1b469d598a5/Qwen3.5-9B-Q4_K_M.gguf"),
         }) {
        table.writers.emplace(engine.id, std::move(engine));
    }

    // These must match the ids above letter for letter, since they are what the tiers store. The
    // shown names play no part in the match: the id "parakeet-v3-coreml" is shown as "Whisper v3
    // (on-device)".
    const std::string whisper = "parakeet-v3-coreml";
    const std::string systemWriter = "apple-foundation-models";
    const std::string gemma = "gemma4-e2b-it-qat";
    const std::string gpt = "gpt-oss-20b";
    const std::string qwen = "qwen3.6-35b-a3b";
    const std::string best =
        "Your computer can run our best note-writer comfortably. Expect notes for an hour-long meeting in about a minute. "
        "The first download is larger, so do it on Wi-Fi. Nolt will pause it if your disk gets low.";

    // Both processor families run the same writers through llama.cpp on the processor, so one
    // set of memory tiers serves each; only the tier's id names the family.
    for (const Architecture architecture : {Architecture::arm64, Architecture::intel}) {
        // Prefix of the tier ids, which keeps the two families' ids distinct: "arm64-16gb" and
        // "x86-64-16gb".
        const std::string family = architecture == Architecture::arm64 ? "arm64-" : "x86-64-";
        // The two numbers after the architecture bound the tier's memory. Each tier ends where the
        // next begins (0, 12, 20, 28, 44, then no end), so moving one bound means moving its
        // neighbour's too. The bounds lie around the size in the id: a 16 GB computer that reports
        // 15.5 still falls between 12 and 20, in "16gb". This is the one tier with a writer
        // override, and its last number is 8192 where the others have 32768.
        Table::Tier small{family + "8gb",
                          architecture,
                          0,
                          12,
                          whisper,
                          std::nullopt,
                          systemWriter,
                          std::nullopt,
                          {gemma},
                          Table::WriterOverride{std::nullopt, gemma},
                          std::nullopt,
                          "We'll download a speech model and a small note-writer. Summaries of long "
                          "meetings take a few minutes. Everything stays on this computer.",
                          8192};
        Table::Tier medium{
            family + "16gb",
            architecture,
            12,
            20,
            whisper,
            std::nullopt,
            gemma,
            std::nullopt,
            {systemWriter},
            std::nullopt,
            std::nullopt,
            "We'll download two small models: one that turns speech into text and one "
            "that writes your notes. A one-hour meeting is usually transcribed in a few minutes and "
            "summarised in a few more. Nothing leaves your computer, and you can delete the models anytime "
            "in Settings.",
            32768};
        // gpt is listed with 12.9 GB resident, which is under this tier's floor of 20 but over the
        // 12 where the medium tier starts. The list after it holds the other writers, without the
        // tier's own.
        Table::Tier large{
            family + "24gb",
            architecture,
            20,
            28,
            whisper,
            std::nullopt,
            gpt,
            std::nullopt,
            {gemma, systemWriter},
            std::nullopt,
            std::nullopt,
            "Your computer can run a stronger note-writer. It writes cleaner, more careful "
            "notes, but it needs lots of free memory. If you have many apps open when a meeting ends, Nolt "
            "will automatically use the smaller writer so nothing slows down.",
            32768};
        // The one tier that names a second writer beside its main one: qwen, whose 22.3 GB
        // resident fits under the floor of 28 but not under the large tier's 20.
        Table::Tier larger{family + "32gb",       architecture, 28,           44,   whisper, std::nullopt, gpt, qwen,
                           {gemma, systemWriter}, std::nullopt, std::nullopt, best, 32768};
        // No upper bound, so any larger memory size still has a tier. qwen becomes the main writer
        // here and gpt moves to the head of the other writers, which run from the largest resident
        // size down.
        Table::Tier largest{family + "48gb-plus",
                            architecture,
                            44,
                            std::nullopt,
                            whisper,
                            std::nullopt,
                            qwen,
                            std::nullopt,
                            {gpt, gemma, systemWriter},
                            std::nullopt,
                            std::nullopt,
                            best,
                            32768};
        // Appends the five tiers in rising order of memory, first for arm64 and then for intel,
        // ten in all. The braced list copies them.
        table.tiers.insert(table.tiers.end(), {small, medium, large, larger, largest});
    }
    return table;
}

}  // namespace

const ModelRecommendations& ModelRecommendations::compiledIn() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good for callers. The language makes concurrent first calls wait for a single construction.
    static const ModelRecommendations table = makeTable();
    return table;
}

}  // namespace nolt
