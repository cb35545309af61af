/*
 * Turns the chosen client into setup text, a clipboard copy, a file edit or a connection test by
 * giving the AssistantSetup functions this model's folders and file checks. The helper path,
 * arguments and snippet are worked out anew at each call, so they follow what is on disk; the
 * choice, the detections and the outcomes are held as published values. open() resets them and
 * detects, and a successful write detects again. File work here happens during the call itself,
 * while the handshake goes to the worker pool through tasks_.
 */
#include "app/assistant/AssistantSetupModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/assistant/AssistantTools.h"
#include "core/assistant/MCPHandshake.h"
#include "core/async/Awaitables.h"
#include "core/storage/LibraryReader.h"
#include "platform/desktop/Desktop.h"
#include "core/text/CountText.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

// An exclusive bound: readers are given readLimit - 1, which keeps the promise of
// AssistantSetup::Environment that a text of 2,000,000 bytes or more counts as none.
constexpr std::uintmax_t readLimit = 2'000'000;

// The configuration file as its sentences name it: under the home folder, isolated like any path.
std::string shownPath(const std::filesystem::path& file, const std::filesystem::path& home) {
    // lexically_relative compares the paths as text and never touches the disk, so a file or link
    // that does not exist can still be named. With the home /home/ann, /home/ann/.cursor/mcp.json
    // becomes ~/.cursor/mcp.json.
    return OutsideText::isolated("~/" + file.lexically_relative(home).string());
}

}  // namespace

// The loop is taken from needs_, which is declared before tasks_ and so already built. tasks_ is
// the last member and is destroyed first, while the published values its tasks set still exist.
AssistantSetupModel::AssistantSetupModel(Needs needs) : needs_(std::move(needs)), tasks_(needs_.loop) {}

void AssistantSetupModel::open() {
    client_.set(AssistantSetup::Client::claudeDesktop);
    copied_.set(std::nullopt);
    written_.set({});
    // A running test keeps its state, because its task is still going to set test_. Resetting it
    // to idle would let runTest() start a second one beside it.
    if (test_.get().state != Test::State::running) test_.set({});
    detect();
    // The order of allClients decides: with both Codex and Cursor installed, Codex is chosen. With
    // none installed the choice stays Claude Desktop. at() finds each client because detect() has
    // just stored an entry for every one.
    for (AssistantSetup::Client each : AssistantSetup::allClients) {
        if (detections_.get().at(each).installed) {
            client_.set(each);
            break;
        }
    }
}

void AssistantSetupModel::detect() {
    FileSystem& files = needs_.files;
    const AssistantSetup::Environment environment{
        .home = needs_.home,
        .fileExists = [&files](const std::filesystem::path& path) { return files.exists(path); },
        .readText = [&files](const std::filesystem::path& path) -> std::optional<std::string> {
            std::expected<std::string, FileError> read = files.readFile(path, readLimit - 1);
            // A missing, unreadable or too large file reads as none, so detection goes on without
            // its text instead of failing.
            if (!read) return std::nullopt;
            return std::move(*read);
        }};
    std::map<AssistantSetup::Client, AssistantSetup::Detection> found;
    for (AssistantSetup::Client each : AssistantSetup::allClients)
        found[each] = AssistantSetup::detect(each, environment);
    // Published once, when the map is complete, so an observer never sees some clients looked for
    // and others not.
    detections_.set(std::move(found));
}

void AssistantSetupModel::copy() {
    needs_.desktop.copyText(snippet());
    // Keeps which client was copied, not a mere flag: choose() leaves this value alone, so after a
    // switch it can be told that the copy was for another client.
    copied_.set(client_.get());
}

std::filesystem::path AssistantSetupModel::helper() const {
    FileSystem& files = needs_.files;
    return AssistantSetup::helperPath(needs_.programFolder, needs_.home, [&files](const std::filesystem::path& path) {
        return files.isExecutableFile(path);
    });
}

std::vector<std::string> AssistantSetupModel::arguments() const {
    return AssistantSetup::helperArguments(needs_.libraryRoot, needs_.home, LibraryReader::defaultRoot());
}

std::string AssistantSetupModel::snippet() const {
    return AssistantSetup::snippet(client_.get(), helper(), arguments());
}

std::string AssistantSetupModel::detectionText() const {
    // find() and not at(), since the map is empty until detect() has run.
    const auto found = detections_.get().find(client_.get());
    if (found == detections_.get().end()) return {};
    const std::string name(AssistantSetup::displayName(client_.get()));
    const AssistantSetup::Detection& detection = found->second;
    if (detection.alreadyConfigured) return "Nolt is already in " + name + "'s configuration.";
    if (detection.installed) {
        return name + " found on this computer" + (detection.evidence ? " (" + *detection.evidence + ")" : "") + ".";
    }
    return name + " was not found on this computer. You can still copy the setup for later.";
}

std::string AssistantSetupModel::locationWarning() const {
    const std::filesystem::path path = helper();
    // No probe of removable disks reaches this layer: a copy on one reads as any other folder.
    const std::optional<std::string_view> warning =
        AssistantSetup::locationWarning(path, needs_.home, needs_.files.isExecutableFile(path), {});
    return warning ? std::string(*warning) : std::string();
}

bool AssistantSetupModel::canWriteConfiguration() const {
    return AssistantSetup::editableConfiguration(client_.get(), needs_.home).has_value();
}

std::string AssistantSetupModel::editCaption() const {
    const std::optional<std::filesystem::path> file = AssistantSetup::editableConfiguration(client_.get(), needs_.home);
    if (!file) {
        // Claude Code's setup is a command the person runs, and that command does edit its settings.
        return client_.get() == AssistantSetup::Client::claudeDesktop ? "Nolt never edits other apps' settings for you."
                                                                      : "";
    }
    const std::string shown = shownPath(*file, needs_.home);
    return "Nolt edits only " + shown + ", keeping every other entry there and a copy of the earlier file.";
}

// The steps run from harmless to final: follow a link, read, merge, make the folder, back up,
// replace. A failure at any step ends the method with its sentence in written_, and the
// replacement comes last, so an earlier failure leaves the client's file as it was.
void AssistantSetupModel::writeConfiguration() {
    const std::optional<std::filesystem::path> file = AssistantSetup::editableConfiguration(client_.get(), needs_.home);
    if (!file) return;
    FileSystem& files = needs_.files;
    const std::string shown = shownPath(*file, needs_.home);
    // A file that is the person's link to one kept elsewhere (a dotfiles folder) stays a link:
    // the file it leads to is replaced beside itself, and a link that leads nowhere is left alone.
    std::filesystem::path target = *file;
    // A failed linkStatus is no reason to stop here: the path is then treated as a plain one,
    // which lets a file that does not exist yet be created.
    if (const std::expected<FileStatus, FileError> status = files.linkStatus(*file);
        status && status->isSymbolicLink()) {
        const std::expected<std::filesystem::path, FileError> resolved = files.resolve(*file);
        if (!resolved) {
            written_.set("Nolt left " + shown + " as it is: it is a link to a file that cannot be reached (" +
                         resolved.error().message() + ").");
            return;
        }
        target = *resolved;
    }
    // Stays empty when there is no file, which withServer takes as a configuration to be started
    // from nothing.
    std::string existing;
    if (files.exists(*file)) {
        std::expected<std::string, FileError> read = files.readFile(*file, readLimit - 1);
        if (!read) {
            written_.set("Nolt could not read " + shown + ": " + read.error().message());
            return;
        }
        existing = std::move(*read);
    }
    std::expected<std::string, std::string> merged =
        AssistantSetup::withServer(client_.get(), existing, helper(), arguments());
    if (!merged) {
        written_.set("Nolt left " + shown + " as it is. " + merged.error());
        return;
    }
    // The client's folder may not exist yet. From here on `saved` carries the first failure along,
    // so a backup that could not be written also prevents the replacement.
    std::expected<void, FileError> saved = files.createFolderDurably(file->parent_path(), 0700);
    // The first backup is the person's own file; a later one would only hold Nolt's last edit.
    const std::filesystem::path backup = file->string() + ".nolt-backup";
    const bool backedUp = files.exists(backup);
    // An empty or missing file has nothing worth keeping, so no backup is made of it. The backup
    // lies beside the path under the home folder, even when that path is a link and the replaced
    // file is elsewhere.
    if (saved && !existing.empty() && !backedUp) saved = files.replaceAtomically(backup, existing, 0600);
    if (saved) saved = files.replaceAtomically(target, *merged, 0600);
    if (!saved) {
        written_.set("Nolt could not write " + shown + ": " + saved.error().message());
        return;
    }
    // Three endings: no earlier text and no backup gives a plain full stop; a backup made just now
    // is named as the earlier file; one that was already there is named as the file before Nolt's
    // first change, even if the file was empty this time.
    const std::string kept = backedUp ? "; the file as it was before Nolt first changed it is still kept as "
                                      : "; the earlier file is kept as ";
    written_.set("Nolt is in " + shown +
                 (existing.empty() && !backedUp ? "." : kept + shownPath(backup, needs_.home) + "."));
    // Looks again so that detectionText() reflects the file just written.
    detect();
}

void AssistantSetupModel::runTest() {
    if (test_.get().state == Test::State::running) return;
    // Set before the task is spawned, so a second call finds it running and returns.
    test_.set({.state = Test::State::running});
    tasks_.spawn(test(helper(), arguments()));
}

Task<void> AssistantSetupModel::test(std::filesystem::path helper, std::vector<std::string> arguments) {
    // The job owns its path and arguments and captures the file system, not `this`, because it
    // runs on a worker while the model's values belong to the main loop.
    auto handshake = [&files = needs_.files, helper = std::move(helper), arguments = std::move(arguments)] {
        return MCPHandshake::run(files, helper, arguments, std::nullopt, std::chrono::seconds(testSeconds));
    };
    std::expected<MCPHandshake::Result, MCPHandshake::Failure> outcome =
        co_await runOn(needs_.workers, std::move(handshake));
    if (outcome) {
        test_.set({.state = Test::State::passed, .text = connectedText(outcome->elapsed, outcome->toolNames)});
    } else {
        test_.set({.state = Test::State::failed, .text = outcome.error().message()});
    }
}

std::string AssistantSetupModel::connectedText(double elapsed, const std::vector<std::string>& toolNames) {
    const std::vector<std::string>& writers = AssistantTools::writeToolNames();
    // Any name not among the write tools counts as a reading tool. Nine names with two write tools
    // and 1.24 s give 1.2 s, 7 reading and 2 change tools. The count comes from toolNames itself,
    // so the subtraction below cannot go under zero.
    const auto changes = static_cast<std::size_t>(std::ranges::count_if(
        toolNames, [&writers](const std::string& name) { return std::ranges::find(writers, name) != writers.end(); }));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", elapsed);
    std::string text = "Connected in " + std::string(seconds) +
                       " s: " + CountText::counted(toolNames.size() - changes, "reading tool");
    if (changes > 0) return text + " and " + CountText::counted(changes, "change tool") + " ready.";
    return text + " ready; changes are off.";
}

}  // namespace nolt
