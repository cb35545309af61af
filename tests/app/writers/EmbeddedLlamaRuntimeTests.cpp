// The built-in writer runtime with the real nolt-llm and the generated models: what it counts
// as downloaded, the refusals that start no helper, a session and a test answer, and the notes
// of a three-hour meeting condensed section by section.
#include "WriterFixture.h"
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/WriterActivity.h"
#include "core/files/FaultInjectingFileSystem.h"

#include <unistd.h>

namespace nolt::test {
namespace {

// Two to the thirtieth bytes. The 64-bit type matters, since products such as 128 * GiB don't fit
// in 32 bits.
constexpr int64_t GiB = 1'073'741'824;

// Builds runtimes from options that would succeed as they stand. Each test then changes only the
// option it is about, so a refusal has a single cause.
class EmbeddedLlamaRuntimeTest : public WriterFixture {
protected:
    // A model folder holding the named generated model under `fileName`, and a writer list
    // that names it with the size `sizeBytes` (the file's own size unless told otherwise).
    EmbeddedLlamaRuntime::Options options(const std::string& model = "chat", std::optional<int64_t> sizeBytes = {}) {
        const std::filesystem::path root = folder / "models";
        std::filesystem::create_directories(root);
        const std::filesystem::path file = root / (model + ".gguf");
        // The link is made only once, because a test may ask for options of the same model twice
        // and creating a link that already exists would throw. Both the existence check and the
        // file size below follow the link to the generated model.
        if (!std::filesystem::exists(file)) std::filesystem::create_symlink(testModel(model), file);
        EmbeddedLlamaRuntime::Options result;
        result.helper = helperProgram();
        result.modelsRoot = root;
        result.writers = {{.id = "tiny",
                           .displayName = "Tiny Writer (test)",
                           .fileName = model + ".gguf",
                           .sizeBytes = sizeBytes.value_or(static_cast<int64_t>(std::filesystem::file_size(file))),
                           .residentGB = std::nullopt}};
        // No recording and 64 of 128 GiB free keep the memory refusals out of tests that are about
        // something else.
        result.captureActive = [] { return false; };
        result.memory = [] { return EmbeddedLlamaRuntime::Memory{64 * GiB, 128 * GiB}; };
        return result;
    }

    EmbeddedLlamaRuntime runtime(EmbeddedLlamaRuntime::Options given) {
        // The runtime is built directly in the caller's variable, so returning it by value needs
        // neither a copy nor a move.
        return EmbeddedLlamaRuntime(loop, files, std::move(given), log);
    }
};

TEST_F(EmbeddedLlamaRuntimeTest, DownloadedMeansTheExactSize) {
    const int64_t size = static_cast<int64_t>(std::filesystem::file_size(testModel("chat")));
    // One byte too few and one too many are both refused, so the check is for equality and not for
    // a minimum. An unfinished file and a file of another size then look the same to the person:
    // not downloaded.
    for (const int64_t declared : {size - 1, size + 1}) {
        auto writer = runtime(options("chat", declared));
        EXPECT_TRUE(writer.downloadedModels().empty());
        auto session = drive(writer.openSession("tiny"));
        ASSERT_FALSE(session);
        EXPECT_EQ(session.error().message(),
                  "Tiny Writer isn't downloaded yet. Open Settings → AI & cost and choose Set up private AI.");
        EXPECT_EQ(session.error().place, AppPlace::aiSettings);
    }
    // With the declared size left out, options takes it from the file itself, and the same model
    // now counts as downloaded.
    auto writer = runtime(options());
    EXPECT_EQ(writer.downloadedModels(), std::vector<std::string>{"tiny"});
    EXPECT_EQ(drive(writer.status()), LocalRuntimeStatus::running({"tiny"}));
    EXPECT_EQ(writer.name(), "Nolt's built-in writer");
}

TEST_F(EmbeddedLlamaRuntimeTest, WithoutTheHelperNothingStarts) {
    auto given = options();
    // The model is still in place here, so the refusal can come only from the helper.
    given.helper = std::nullopt;
    auto writer = runtime(std::move(given));
    EXPECT_FALSE(writer.isAvailable());
    EXPECT_EQ(drive(writer.status()), LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notInstalled));
    auto session = drive(writer.openSession("tiny"));
    ASSERT_FALSE(session);
    EXPECT_EQ(
        session.error().message(),
        "Nolt's built-in note writer is missing from this copy of Nolt. Reinstall Nolt, or choose another writer in "
        "Settings.");
    // Marked, so that the writer fallback offers no other built-in model.
    EXPECT_TRUE(session.error().missingHelper);
    // A helper that is there but doesn't match isn't marked as missing, so the mark can't be taken
    // to mean just any helper trouble.
    EXPECT_FALSE(toAIError(EmbeddedWriterError::of(EmbeddedWriterError::Kind::incompatibleHelper)).missingHelper);
    // Found beside the test program, as the app finds it beside its own.
    EXPECT_EQ(EmbeddedLlamaRuntime::locateHelper(files), helperProgram());
    EXPECT_EQ(EmbeddedLlamaRuntime::locateHelper(files, folder.path()), std::nullopt);
}

TEST_F(EmbeddedLlamaRuntimeTest, FilesThatCannotBeLookedAtAreNeitherDownloadedNorAHelper) {
    FaultInjectingFileSystem broken(files);
    // Looking at a file fails with EIO from the first call on. The model folder can still be
    // prepared afterwards, because options works through std::filesystem and not through this
    // failing file system.
    broken.failFrom(FileOperation::status, 1, EIO);
    EmbeddedLlamaRuntime writer(loop, broken, options(), log);
    EXPECT_FALSE(writer.isAvailable());
    EXPECT_TRUE(writer.downloadedModels().empty());
    EXPECT_EQ(drive(writer.status()), LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notInstalled));
    auto session = drive(writer.openSession("tiny"));
    ASSERT_FALSE(session);
    // Neither the model nor the helper can be looked at, and the refusal speaks of the model. An
    // input error is thus reported like a file that isn't there.
    EXPECT_EQ(session.error().message(),
              "Tiny Writer isn't downloaded yet. Open Settings → AI & cost and choose Set up private AI.");
    EXPECT_EQ(EmbeddedLlamaRuntime::locateHelper(broken, helperProgram().parent_path()), std::nullopt);

    // The status fault is cleared first, so that only resolving a path fails and the search for
    // the helper is stopped by that alone.
    broken.clearFaults();
    broken.failFrom(FileOperation::resolve, 1, EIO);
    EXPECT_EQ(EmbeddedLlamaRuntime::locateHelper(broken), std::nullopt);
}

TEST_F(EmbeddedLlamaRuntimeTest, RefusalsStartNoHelper) {
    struct Case {
        const char* name;
        bool recording;
        int64_t available;
        int64_t physical;
        std::string model;
        std::string message;
    };
    // The first two rows have the same 16 GiB machine. With 12 GiB free it is the recording that
    // causes the refusal; without a recording it is the 2 GiB free, shown as 2.0 GB against the
    // 3.8 GB needed. The last row has memory in plenty, so only the unknown name is left to
    // refuse.
    const Case cases[] = {
        {"recording on a small machine", true, 12 * GiB, 16 * GiB, "tiny",
         "This computer doesn't have enough memory to write notes while it records. Nolt will write them when "
         "recording stops."},
        {"too little memory", false, 2 * GiB, 16 * GiB, "tiny",
         "Not enough free memory to run the note writer right now (needs about 3.8 GB, 2.0 GB free). Quit some apps "
         "and try again."},
        {"unknown model", false, 64 * GiB, 128 * GiB, "other",
         "Nolt's built-in writer doesn't know the model other. Choose Set up private AI in Settings."},
    };
    for (const Case& c : cases) {
        auto given = options();
        given.captureActive = [recording = c.recording] { return recording; };
        given.memory = [c] { return EmbeddedLlamaRuntime::Memory{c.available, c.physical}; };
        auto writer = runtime(std::move(given));
        // The count belongs to the whole process, so it is compared with its value just before and
        // not with zero.
        const int64_t before = WriterActivity::running();
        auto session = drive(writer.openSession(c.model));
        ASSERT_FALSE(session) << c.name;
        EXPECT_EQ(session.error().message(), c.message) << c.name;
        EXPECT_EQ(WriterActivity::running(), before) << c.name;
    }
}

TEST_F(EmbeddedLlamaRuntimeTest, SessionLoadsWithTheMachinesContextAndTestAnswers) {
    auto writer = runtime(options());
    auto session = drive(writer.openSession("tiny"));
    ASSERT_TRUE(session) << session.error().message();
    EXPECT_EQ(session->info.contextTokens, 8192);  // no override and no tier: 8,192
    // The session's helper is ended before the next runtime starts one of its own.
    drive(session->client->shutdown());

    auto tiered = options();
    // The tier's size replaces the default: 2,048 tokens instead of 8,192, as the session's info
    // reports.
    tiered.tierContextTokens = 2048;
    auto tieredWriter = runtime(std::move(tiered));
    auto small = drive(tieredWriter.openSession("tiny"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->info.contextTokens, 2048);
    drive(small->client->shutdown());

    const int64_t before = WriterActivity::running();
    auto answer = drive(writer.testGeneration("tiny"));
    ASSERT_TRUE(answer) << answer.error().message();
    EXPECT_FALSE(answer->empty());
    EXPECT_EQ(WriterActivity::running(), before);  // its helper was shut down
}

TEST_F(EmbeddedLlamaRuntimeTest, ThreeHourMeetingIsCondensedWithTheRealHelper) {
    // About 27,000 words: three hours at 150 words a minute, in transcript lines.
    std::string transcript;
    // Each minute becomes one line of 50 times three words, which is 150 words, and 180 such lines
    // make the 27,000. Minutes aren't padded, so minute 65 is written as [1:5].
    for (int minute = 0; minute < 180; ++minute) {
        transcript += "[" + std::to_string(minute / 60) + ":" + std::to_string(minute % 60) + "] Mic: ";
        for (int word = 0; word < 50; ++word) transcript += "budget owner decision ";
        transcript += "\n";
    }
    // A model that ends every answer at once: each section gives an empty summary, so the
    // condensing passes run for real and the notes themselves come back empty.
    auto given = options("ends-at-once");
    // The transcript's 27,000 words are far more than a context of 8,192 tokens holds, which is
    // what forces the condensing.
    given.contextTokens = 8192;
    auto writer = runtime(std::move(given));
    auto notes = drive(writer.complete("Write the notes.", transcript, "tiny"), 600);
    // Empty notes come back as an invalid response and not as a success with no text. Another kind
    // of error here would mean that the run broke off before the notes were asked for.
    ASSERT_FALSE(notes);
    EXPECT_EQ(notes.error().kind, AIError::Kind::invalidResponse) << notes.error().message();
}

}  // namespace
}  // namespace nolt::test
