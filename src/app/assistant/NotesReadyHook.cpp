/*
 * Feeds a meeting's recap to the chosen script and turns whatever happens into an outcome. A ready
 * meeting passes from the main loop through a task to a worker, where the blocking launch checks,
 * starts, feeds and reaps the script; the result is then published back on the loop. The folder
 * listing applies the same refusal check as the launch, so it offers what a launch would accept at
 * that moment. A shared stop flag lets the destructor end scripts still being read.
 */
#include "app/assistant/NotesReadyHook.h"

#include "core/text/OutsideText.h"

#include <unistd.h>

#include <cstdlib>

#include "app/assistant/MeetingRecap.h"
#include "core/async/Awaitables.h"
#include "core/files/HomeFolder.h"
#include "core/process/ChildProcess.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a run looks whether the hook is going away.
constexpr milliseconds step{200};

// Scripts may print any bytes: what is not UTF-8 shows as U+FFFD.
std::string trimmed(std::string_view text) { return std::string(Whitespace::trimmed(Utf8::repaired(text))); }

// Leaves the end time at its default; run() stamps it once the worker has answered.
NotesReadyHook::Outcome failure(std::string message) { return {.succeeded = false, .message = std::move(message)}; }

}  // namespace

NotesReadyHook::NotesReadyHook(MainLoop& loop, Defaults& defaults, FileSystem& files, DiagnosticLog& log,
                               std::filesystem::path folder)
    : loop_(loop), defaults_(defaults), files_(files), log_(log), folder_(std::move(folder)), tasks_(loop) {}

// Runs before the members are destroyed, so a worker waiting for output sees the flag at its next
// 200 ms step and ends its script, instead of holding up the join until the run's limit.
NotesReadyHook::~NotesReadyHook() { stop_->store(true); }

std::filesystem::path NotesReadyHook::defaultFolder() { return configFolder() / "Nolt" / "hooks"; }

bool NotesReadyHook::enabled() const { return defaults_.get<bool>(enabledKey).value_or(false); }
void NotesReadyHook::setEnabled(bool on) { defaults_.set(enabledKey, on); }
std::string NotesReadyHook::name() const { return trimmed(defaults_.get<std::string>(nameKey).value_or("")); }
void NotesReadyHook::setName(const std::string& name) { defaults_.set(nameKey, name); }

void NotesReadyHook::makeFolder() { (void)files_.createFolderDurably(folder_, 0700); }

void NotesReadyHook::notesReady(const Meeting& meeting, MeetingStore& store) {
    if (!enabled() || name().empty()) return;
    // The recap is built here, before the task is spawned, so the task owns finished text and
    // keeps no reference to the meeting or the store.
    tasks_.spawn(runIfEnabled(recap(meeting, store, files_)));
}

Task<void> NotesReadyHook::runIfEnabled(std::string input) {
    // Read again as it starts: switched off or cleared meanwhile, nothing runs.
    if (!enabled() || name().empty()) co_return;
    Outcome outcome = co_await run(name(), std::move(input));
    (void)outcome;
}

std::string NotesReadyHook::recap(const Meeting& meeting, MeetingStore& store, FileSystem& files) {
    return MeetingRecap::markdown(meeting.id, store, files)
        .value_or("# " + meeting.title + "\n\n" + meeting.enhancedNotes);
}

Task<std::vector<std::string>> NotesReadyHook::available() {
    // Takes a copy of the folder and a reference to the file system, but not the hook itself, as
    // the body runs on a worker.
    auto list = [&files = files_, folder = folder_] {
        std::vector<std::string> names;
        std::expected<std::vector<std::string>, FileError> listed = files.listFolder(folder, HiddenEntries::skip);
        if (!listed) return names;
        for (const std::string& name : *listed) {
            if (!refusal(files, folder / name)) names.push_back(name);
        }
        return names;
    };
    std::vector<std::string> names = co_await runOn(workers_, std::move(list));
    co_return names;
}

Task<NotesReadyHook::Outcome> NotesReadyHook::run(std::string name, std::string input) {
    // Counts overlapping runs: with two going, the first to end brings the count to 1 and
    // `running` stays true; the second brings it to 0 and clears it. The count is touched only
    // outside the worker's lambda, so it has no lock.
    ++runs_;
    running_.set(true);
    // The worker gets its own copies of the path, input and limit, and a share of the stop flag,
    // which keeps the flag alive for as long as the lambda exists.
    auto launchHook = [&files = files_, program = folder_ / name, input = std::move(input), limit = limit_,
                       stop = stop_] { return launch(files, program, input, limit, *stop); };
    Outcome outcome = co_await runOn(workers_, std::move(launchHook));
    outcome.at = loop_.clock().now();
    // With overlapping runs, the one that ends last is the one shown, whichever started first.
    lastOutcome_.set(outcome);
    log_.log(DiagnosticCategory::app, "shortcut.notesReady",
             outcome.succeeded ? DiagnosticLevel::info : DiagnosticLevel::warning,
             {{DiagnosticField::result,
               DiagnosticValue::token(outcome.succeeded ? ConstantText("ok") : ConstantText("failed"))}});
    if (--runs_ == 0) running_.set(false);
    co_return outcome;
}

std::optional<std::string> NotesReadyHook::refusal(FileSystem& files, const std::filesystem::path& program) {
    const std::string name = OutsideText::isolated(program.filename().string());
    // The status is that of the entry itself, not of a link's target, so a link fails the
    // regular-file test below.
    const std::expected<FileStatus, FileError> status = files.linkStatus(program);
    if (!status) return "Couldn't run " + OutsideText::isolated(program.string()) + ": " + status.error().message();
    if (!status->isRegular()) return "Nolt runs only a program file in its hooks folder, not " + name + ".";
    if (status->owner != ::getuid()) return "Nolt did not run " + name + ": it belongs to another user.";
    // Octal 022 is the write bit of group and others: mode 0755 gives 0 and passes, 0775 gives 020
    // and is refused.
    if ((status->permissions & 022) != 0) {
        return "Nolt did not run " + name + ": other users can change it. Remove their write permission first.";
    }
    if (!files.isExecutableFile(program)) return "Nolt did not run " + name + ": it is not executable.";
    return std::nullopt;
}

// Goes through refusal, spawn, input, output and exit in that order, all sharing one deadline. The
// refusal check is repeated here because the file may have changed since it was listed or chosen.
NotesReadyHook::Outcome NotesReadyHook::launch(FileSystem& files, const std::filesystem::path& program,
                                               const std::string& input, milliseconds limit,
                                               const std::atomic<bool>& stop, milliseconds grace) {
    if (std::optional<std::string> refused = refusal(files, program)) return failure(*refused);
    std::expected<ChildProcess, ChildProcessError> spawned =
        ChildProcess::spawn({.program = program.string(), .terminationGrace = grace, .ownProcessGroup = true});
    if (!spawned)
        return failure("Couldn't run " + OutsideText::isolated(program.string()) + ": " + spawned.error().message());
    ChildProcess& child = *spawned;
    const Steady::time_point deadline = Steady::now() + limit;
    auto left = [&] {
        // Never below 1 ms, so a step begun after the deadline still gets a valid, very short wait
        // rather than zero or a negative one.
        return std::max(milliseconds(1), std::chrono::duration_cast<milliseconds>(deadline - Steady::now()));
    };
    // A child that does not read its input, or has gone, is not waited for.
    (void)child.writeInput(input, std::min(left(), milliseconds(5000)));
    // Gives the script its end of file; one that reads its input to the end would otherwise wait
    // until the limit.
    child.closeInput();
    std::string output;
    bool stopped = false;
    for (;;) {
        // Waits in slices of at most 200 ms so the stop flag and the deadline are looked at
        // between them. A timeout merely starts the next slice; another error ends the reading and
        // leaves the verdict to the exit status.
        std::expected<std::string, ChildProcessError> read = child.readAllOutput(std::min(left(), step));
        if (read) {
            output += *read;
            break;
        }
        if (read.error().kind != ChildProcessError::Kind::timedOut) break;
        if (stop.load() || Steady::now() >= deadline) {
            stopped = true;
            break;
        }
    }
    ExitStatus status;
    if (stopped) {
        status = child.terminate(grace);
    } else {
        // Output can end before the process does, so the exit is awaited for the time left; if
        // that wait fails, the child is terminated and the run counts as stopped.
        std::expected<ExitStatus, ChildProcessError> ended = child.wait(left());
        status = ended ? *ended : child.terminate(grace);
        stopped = !ended;
    }
    std::string errors = child.readAllErrorOutput(milliseconds(100)).value_or("");
    // Whole minutes for the message: 600 s gives "10 minutes", 60 s gives "1 minute".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limit).count();
    if (stopped || status.signal) {
        return failure("The script did not finish within " + std::to_string(minutes) + " minute" +
                       (minutes == 1 ? "" : "s") + " and was stopped.");
    }
    if (!status.succeeded()) {
        // The script's own error text is preferred as the reason; the bare exit status is used
        // when that text is blank.
        const std::string message = trimmed(errors);
        if (!message.empty()) return failure(message);
        return failure("The script exited with status " + std::to_string(status.code.value_or(-1)) + ".");
    }
    return {.succeeded = true, .message = trimmed(output)};
}

}  // namespace nolt
