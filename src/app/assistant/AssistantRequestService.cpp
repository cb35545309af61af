#include "app/assistant/AssistantRequestService.h"

#include <algorithm>
#include <map>
#include <utility>
#include <variant>

#include "app/onboarding/DemoMeeting.h"
#include "app/store/StorageErrorCode.h"
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantRequestApplier.h"
#include "core/async/Awaitables.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/LibraryReader.h"

namespace nolt {

namespace {

using Entry = AssistantAuditLog::Entry;
using Result = AssistantRequestResult;

// A request file's name: "<UUID>.json", not hidden and not a result.
bool isRequestName(std::string_view name) {
    constexpr std::string_view extension = ".json";
    if (name.empty() || name.front() == '.' || name.size() <= extension.size() || !name.ends_with(extension))
        return false;
    return UUID::parse(name.substr(0, name.size() - extension.size())).has_value();
}

ConstantText eventKind(AssistantRequest::Kind kind) {
    switch (kind) {
        case AssistantRequest::Kind::appendNote: return "appendNote";
        case AssistantRequest::Kind::confirmClaim: return "confirmClaim";
        case AssistantRequest::Kind::addTerm: return "addTerm";
        case AssistantRequest::Kind::addTag: return "addTag";
        case AssistantRequest::Kind::setTitle: return "setTitle";
    }
    return "appendNote";
}

std::string missingMeeting(const UUID& id) {
    return "No meeting with id " + id.text() + ". It may have been deleted; read the meeting list again.";
}

std::string notApplied(const StorageError& error) { return "Nolt could not apply the request: " + error.message(); }

// The system's error number of a failed write; 0 for an encoding failure.
int errorNumber(const std::variant<FileError, JSONError>& error) {
    const FileError* file = std::get_if<FileError>(&error);
    return file ? file->errorNumber : 0;
}

// Where a change is noted while it is being saved: hidden, so neither the watch nor the queue
// takes it for a request.
std::filesystem::path notePath(const AssistantRequestQueue& queue, const UUID& id) {
    return queue.directory() / ("." + id.text() + ".applying");
}

// A note holds its change whole, the notes before and after an added note among it: two texts,
// each no longer than the meeting document that keeps it. A tighter bound would lose the note of
// a change to long notes, and the next run would apply that change again.
constexpr std::uint64_t maximumNoteBytes = 2 * DocumentCoding::maximumDocumentBytes + 1024 * 1024;

std::optional<Entry> readNote(FileSystem& files, const AssistantRequestQueue& queue, const UUID& id) {
    const std::filesystem::path path = notePath(queue, id);
    if (!files.exists(path)) return std::nullopt;
    std::expected<std::string, FileError> bytes = files.readFile(path, maximumNoteBytes);
    if (!bytes) return std::nullopt;
    std::expected<Entry, JSONError> entry = Entry::decode(*bytes);
    if (!entry || entry->requestID != id) return std::nullopt;
    return std::move(*entry);
}

// Removes the notes of requests that are no longer pending: a run stopped between moving an
// answered request into "done" and removing its note left the note for nobody to read.
void removeAnsweredNotes(FileSystem& files, const AssistantRequestQueue& queue, const std::set<UUID>& pending) {
    std::expected<std::vector<std::string>, FileError> names =
        files.listFolder(queue.directory(), HiddenEntries::include);
    if (!names) return;
    constexpr std::string_view suffix = ".applying";
    for (const std::string_view name : *names) {
        if (!name.starts_with('.') || !name.ends_with(suffix)) continue;
        const std::optional<UUID> id = UUID::parse(name.substr(1, name.size() - 1 - suffix.size()));
        if (id && !pending.contains(*id) && queue.result(*id)) (void)files.removeFile(notePath(queue, *id));
    }
}

// The answer to a request the audit log holds and no result file does: a run stopped between
// its audit line and its answer, whose line says what that answer was. An applied line without
// the note beside the request is a request filed again under a used id, never applied twice.
Result loggedAnswer(const Entry& entry, bool noted, Timestamp now) {
    if (entry.status == Entry::Status::rejected) {
        return Result::make(entry.requestID, Result::Status::rejected, entry.reason.value_or(entry.summary),
                            std::nullopt, entry.at);
    }
    if (noted) return Result::make(entry.requestID, Result::Status::applied, std::nullopt, entry.summary, entry.at);
    return Result::make(entry.requestID, Result::Status::rejected, std::string(AssistantRequestService::replayReason),
                        std::nullopt, now);
}

struct Recent {
    std::vector<Entry> changes;
    std::set<UUID> undone;
};

Recent readRecent(const AssistantAuditLog& audit) {
    Recent recent;
    for (Entry& entry : audit.entries()) {
        if (entry.status == Entry::Status::undone) {
            if (entry.undoes) recent.undone.insert(*entry.undoes);
            continue;
        }
        recent.changes.push_back(std::move(entry));
    }
    if (recent.changes.size() > AssistantRequestService::recentLimit) {
        recent.changes.erase(recent.changes.begin(),
                             recent.changes.end() - static_cast<std::ptrdiff_t>(AssistantRequestService::recentLimit));
    }
    // A person looks for what an assistant just did: the newest change comes first.
    std::ranges::reverse(recent.changes);
    return recent;
}

}  // namespace

// What the worker found in the folder: the pending requests in their order, with what an earlier
// run already left of each, and the library's demo meetings.
struct AssistantRequestService::Plan {
    struct Step {
        AssistantRequestQueue::Pending pending;
        std::optional<Result> result;  // written by an earlier run
        std::optional<Entry> logged;   // the audit line an earlier run appended for it
        std::optional<Entry> noted;    // the change an earlier run was about to save
        bool saved = false;            // whether that change was in place before this drain began
    };
    std::vector<Step> steps;
    std::set<UUID> demoIDs;
};

struct AssistantRequestService::Outcome {
    Entry entry;
    Result result;
};

// A change worked out but not yet saved: the applied entry, what is to be committed, and what
// the store held when it was worked out.
struct AssistantRequestService::Prepared {
    Entry entry;
    std::optional<AppSettings> settings;
    std::optional<Meeting> meeting;
    AppSettings settingsBefore;
    std::optional<Meeting> meetingBefore;
};

AssistantRequestService::AssistantRequestService(Services services)
    : services_(services), root_(services.store.root()), queue_(root_, services.files), audit_(root_, services.files),
      allowsChanges_(AssistantAccess::allowsChanges(root_, services.files)), wake_(std::make_shared<Wake>(this)),
      tasks_(services.loop) {
    Recent recent = readRecent(audit_);
    recentChanges_.set(std::move(recent.changes));
    undoneIDs_.set(std::move(recent.undone));
    // Requests wait for the library: before it has loaded no meeting could be found.
    subscriptions_ += services_.store.loading().observe([this](bool loading) {
        if (!loading && started_) requestDrain();
    });
    subscriptions_ +=
        services_.store.libraryOperation().observe([this](const std::optional<LibraryActivity::Operation>& operation) {
            if (!operation && started_) requestDrain();
        });
}

AssistantRequestService::~AssistantRequestService() {
    watch_.stop();
    wake_->service = nullptr;
}

void AssistantRequestService::setAllowsChanges(bool allow) {
    if (!allowsChanges_.set(allow)) return;
    const std::expected<void, FileError> written =
        AssistantAccess::setAllowsChanges(allow, root_, services_.loop.clock().now(), services_.files);
    if (!written) logSaveFailure("assistantAccess", written.error().errorNumber);
    services_.log.log(DiagnosticCategory::storage, "assistant.changes", DiagnosticLevel::info,
                      {{DiagnosticField::state, DiagnosticValue::boolean(allow)}});
}

void AssistantRequestService::start() {
    if (started_) {
        requestDrain();
        return;
    }
    started_ = true;
    (void)services_.files.createFolderDurably(queue_.doneDirectory(), FileModes::privateFolder, root_);
    queue_.prune(pruneAge, services_.loop.clock().now());
    std::shared_ptr<Wake> wake = wake_;
    MainLoop& loop = services_.loop;
    watch_.start(queue_.directory(), isRequestName, [wake, &loop](std::string_view) {
        if (wake->posted.exchange(true)) return;
        loop.post([wake] {
            wake->posted = false;
            if (wake->service) wake->service->requestDrain();
        });
    });
    requestDrain();
}

void AssistantRequestService::requestDrain() {
    if (!started_) return;
    if (draining_) {
        drainAgain_ = true;
        return;
    }
    draining_ = true;
    tasks_.spawn(drainLoop());
}

Task<void> AssistantRequestService::drainLoop() {
    do {
        drainAgain_ = false;
        co_await drainOnce();
    } while (drainAgain_);
    draining_ = false;
}

Task<void> AssistantRequestService::drainOnce() {
    if (services_.store.loading().get() || services_.store.libraryOperation().get()) co_return;
    const bool sweepNotes = !std::exchange(notesSwept_, true);
    auto read = [queue = queue_, audit = audit_, root = root_, &files = services_.files, sweepNotes] {
        Plan plan;
        std::map<UUID, Entry> logged;
        for (Entry& entry : audit.entries()) {
            if (entry.status != Entry::Status::undone) logged.insert_or_assign(entry.requestID, std::move(entry));
        }
        std::set<UUID> pendingIDs;
        for (AssistantRequestQueue::Pending& pending : queue.pending()) {
            pendingIDs.insert(pending.id);
            Plan::Step step{.pending = std::move(pending)};
            step.result = queue.result(step.pending.id);
            if (const auto found = logged.find(step.pending.id); found != logged.end()) step.logged = found->second;
            if (!step.result) step.noted = readNote(files, queue, step.pending.id);
            plan.steps.push_back(std::move(step));
        }
        if (sweepNotes) removeAnsweredNotes(files, queue, pendingIDs);
        if (!plan.steps.empty()) plan.demoIDs = LibraryReader(root, 3, 0.02, files).demoMeetingIDs();
        return plan;
    };
    Plan plan = co_await runOn(services_.workers, std::move(read));
    // Judged before this drain changes anything: a request dated earlier, applied first, would
    // hide a saved change and it would be applied again.
    for (Plan::Step& step : plan.steps) {
        step.saved = !step.result && !step.logged && step.noted && canUndo(*step.noted);
    }
    for (Plan::Step& step : plan.steps) {
        // A backup or restore that began meanwhile: the rest waits for the next drain.
        if (services_.store.libraryOperation().get()) break;
        const UUID id = step.pending.id;
        if (step.result || step.logged) {
            const Result result =
                step.result ? *step.result
                            : loggedAnswer(*step.logged, step.noted.has_value(), services_.loop.clock().now());
            // A note left by a run stopped after its answer goes with the request.
            auto complete = [queue = queue_, id, result, &files = services_.files] {
                if (queue.complete(id, result)) (void)files.removeFile(notePath(queue, id));
            };
            co_await runOn(services_.workers, std::move(complete));
            continue;
        }
        Outcome outcome;
        if (!step.pending.request) {
            AssistantRequest unreadable = AssistantRequest::make(id, AssistantRequest::Kind::appendNote,
                                                                 services_.loop.clock().now(), std::nullopt);
            outcome = refuse(unreadable, std::string(unreadableReason));
        } else if (step.saved) {
            // An earlier run saved this change and stopped before answering: answer, never apply twice.
            outcome = {*step.noted, Result::make(id, Result::Status::applied, std::nullopt, step.noted->summary,
                                                 services_.loop.clock().now())};
        } else {
            outcome = co_await process(*step.pending.request, plan.demoIDs);
        }
        struct Written {
            std::optional<int> logFailure;     // the error number of a failed append
            std::optional<int> resultFailure;  // of a failed result write or move
        };
        auto answer = [queue = queue_, audit = audit_, entry = outcome.entry, result = outcome.result, id,
                       &files = services_.files] {
            Written written;
            if (auto appended = audit.append(entry); !appended) written.logFailure = errorNumber(appended.error());
            if (auto completed = queue.complete(id, result); !completed) {
                written.resultFailure = errorNumber(completed.error());
            } else {
                (void)files.removeFile(notePath(queue, id));
            }
            return written;
        };
        const Written written = co_await runOn(services_.workers, std::move(answer));
        if (written.logFailure) logSaveFailure("assistantLog", *written.logFailure);
        if (written.resultFailure) {
            logSaveFailure("assistantResult", *written.resultFailure);
        }
        services_.log.log(
            DiagnosticCategory::storage, "assistant.request", DiagnosticLevel::info,
            {{DiagnosticField::kind, DiagnosticValue::token(eventKind(outcome.entry.kind))},
             {DiagnosticField::status,
              DiagnosticValue::token(outcome.result.status == Result::Status::applied ? ConstantText("applied")
                                                                                      : ConstantText("rejected"))}});
    }
    if (!plan.steps.empty()) {
        co_await refresh();
    }
}

AssistantRequestService::Outcome AssistantRequestService::refuse(const AssistantRequest& request, std::string reason) {
    const Timestamp now = services_.loop.clock().now();
    Entry entry{.id = UUID::random(),
                .at = now,
                .requestID = request.id,
                .kind = request.kind,
                .agent = request.agent,
                .meetingID = request.meetingID,
                .summary = reason,
                .status = Entry::Status::rejected,
                .reason = reason};
    return {std::move(entry), Result::make(request.id, Result::Status::rejected, std::move(reason), std::nullopt, now)};
}

std::variant<AssistantRequestService::Outcome, AssistantRequestService::Prepared> AssistantRequestService::prepare(
    const AssistantRequest& request, const std::set<UUID>& demoIDs) {
    namespace Applier = AssistantRequestApplier;
    const Timestamp now = services_.loop.clock().now();
    if (auto valid = request.validate(); !valid) return refuse(request, valid.error().reason);
    // Read as the request is applied: turning changes off refuses what was filed before.
    const bool allowed = AssistantAccess::allowsChanges(root_, services_.files);
    MeetingStore& store = services_.store;
    const Meeting* stored = nullptr;
    if (request.meetingID) {
        stored = editableMeeting(*request.meetingID, demoIDs);
        if (!stored) return refuse(request, missingMeeting(*request.meetingID));
    }
    Prepared prepared{.entry = {.id = UUID::random(),
                                .at = now,
                                .requestID = request.id,
                                .kind = request.kind,
                                .agent = request.agent,
                                .meetingID = request.meetingID},
                      .settingsBefore = store.settings().get(),
                      .meetingBefore = stored ? std::optional<Meeting>(*stored) : std::nullopt};
    Entry& entry = prepared.entry;
    std::vector<std::string> summaries;
    std::optional<std::string> firstSummary;
    if (request.kind == AssistantRequest::Kind::addTerm) {
        AppSettings settings = prepared.settingsBefore;
        auto change = Applier::apply(request, settings.synced, allowed);
        if (!change) return refuse(request, change.error().reason);
        firstSummary = change->summary;
        if (change->newValue) {
            prepared.settings = std::move(settings);
            summaries.push_back(change->summary);
            entry.newValue = change->newValue;
        }
    }
    if (stored) {
        Meeting meeting = *stored;
        const Meeting unchanged = meeting;
        const MeetingRepository& repository = store.repository();
        FileSystem& files = services_.files;
        auto audioAvailable = [&](const TranscriptSegment& passage) {
            const auto artifact = std::ranges::find(unchanged.audio, passage.audioArtifactID, &AudioArtifact::id);
            if (artifact == unchanged.audio.end()) return false;
            const std::optional<std::filesystem::path> file = repository.audioURL(unchanged, *artifact);
            return file && files.exists(*file);
        };
        auto change = Applier::apply(request, meeting, now, allowed, audioAvailable);
        if (!change) return refuse(request, change.error().reason);
        if (!firstSummary) firstSummary = change->summary;
        entry.meetingTitle = meeting.title;
        if (change->newValue || request.kind != AssistantRequest::Kind::addTerm) {
            prepared.meeting = std::move(meeting);
            summaries.push_back(change->summary);
            entry.previousValue = change->previousValue;
            entry.newValue = change->newValue;
        }
    }
    if (summaries.empty()) return refuse(request, firstSummary.value_or(""));
    for (const std::string& part : summaries) entry.summary += (entry.summary.empty() ? "" : " ") + part;
    return prepared;
}

Task<AssistantRequestService::Outcome> AssistantRequestService::process(const AssistantRequest& request,
                                                                        const std::set<UUID>& demoIDs) {
    MeetingStore& store = services_.store;
    for (;;) {
        std::variant<Outcome, Prepared> worked = prepare(request, demoIDs);
        if (Outcome* refused = std::get_if<Outcome>(&worked)) co_return std::move(*refused);
        Prepared prepared = std::get<Prepared>(std::move(worked));
        // The change is noted on disk before it is saved, so that a run stopped between the save
        // and the answer is answered by the next one instead of applied twice.
        auto note = [queue = queue_, entry = prepared.entry,
                     &files = services_.files]() -> std::expected<void, FileError> {
            std::expected<std::string, JSONError> bytes = entry.encoded();
            if (!bytes)
                return std::unexpected(
                    FileError::system(FileOperation::write, EINVAL, notePath(queue, entry.requestID)));
            return files.replaceAtomically(notePath(queue, entry.requestID), *bytes, 0600);
        };
        const std::expected<void, FileError> noted = co_await runOn(services_.workers, std::move(note));
        if (!noted) co_return refuse(request, "Nolt could not apply the request: " + noted.error().message());
        // Changed meanwhile (the person edited it): worked out again over what is there now.
        const Meeting* now = prepared.meetingBefore ? store.meeting(prepared.meetingBefore->id) : nullptr;
        if (store.settings().get() != prepared.settingsBefore ||
            (prepared.meetingBefore && (!now || *now != *prepared.meetingBefore))) {
            continue;
        }
        if (prepared.settings) {
            if (auto saved = store.commitSettings(std::move(*prepared.settings)); !saved) {
                co_return refuse(request, notApplied(saved.error()));
            }
        }
        if (prepared.meeting) {
            if (auto saved = store.commit(std::move(*prepared.meeting)); !saved) {
                co_return refuse(request, notApplied(saved.error()));
            }
        }
        Result result =
            Result::make(request.id, Result::Status::applied, std::nullopt, prepared.entry.summary, prepared.entry.at);
        co_return Outcome{std::move(prepared.entry), std::move(result)};
    }
}

const Meeting* AssistantRequestService::editableMeeting(const UUID& id, const std::set<UUID>& demoIDs) const {
    const Meeting* meeting = services_.store.meeting(id);
    if (!meeting || DemoMeeting::isDemo(*meeting, demoIDs)) return nullptr;
    return meeting;
}

const AssistantAuditLog::Entry* AssistantRequestService::recentEntry(const UUID& id) const {
    const std::vector<Entry>& recent = recentChanges_.get();
    const auto found = std::ranges::find(recent, id, &Entry::id);
    return found == recent.end() ? nullptr : &*found;
}

bool AssistantRequestService::canUndo(const UUID& entryID) const {
    const Entry* entry = recentEntry(entryID);
    return entry && canUndo(*entry);
}

bool AssistantRequestService::canUndo(const Entry& entry) const {
    if (entry.status != Entry::Status::applied || undoneIDs_.get().contains(entry.id)) return false;
    if (entry.kind == AssistantRequest::Kind::addTerm &&
        AssistantRequestApplier::canUndo(entry, services_.store.settings().get().synced)) {
        return true;
    }
    if (!entry.meetingID) return false;
    const Meeting* meeting = services_.store.meeting(*entry.meetingID);
    return meeting && AssistantRequestApplier::canUndo(entry, *meeting);
}

void AssistantRequestService::undo(const UUID& entryID) {
    const Entry* entry = recentEntry(entryID);
    if (!entry || !canUndo(*entry)) return;
    ++undoing_;
    tasks_.spawn(undoEntry(*entry));
}

Task<void> AssistantRequestService::undoEntry(Entry entry) {
    MeetingStore& store = services_.store;
    bool undone = false;
    if (entry.kind == AssistantRequest::Kind::addTerm) {
        AppSettings settings = store.settings().get();
        if (AssistantRequestApplier::undo(entry, settings.synced))
            undone = store.commitSettings(std::move(settings)).has_value();
    }
    if (entry.meetingID) {
        if (const Meeting* stored = store.meeting(*entry.meetingID)) {
            Meeting meeting = *stored;
            if (AssistantRequestApplier::undo(entry, meeting))
                undone = store.commit(std::move(meeting)).has_value() || undone;
        }
    }
    if (undone) {
        Entry record{.id = UUID::random(),
                     .at = services_.loop.clock().now(),
                     .requestID = entry.requestID,
                     .kind = entry.kind,
                     .agent = entry.agent,
                     .meetingID = entry.meetingID,
                     .meetingTitle = entry.meetingTitle,
                     .summary = "Undid: " + entry.summary,
                     .status = Entry::Status::undone,
                     .undoes = entry.id};
        auto append = [audit = audit_, record] {
            auto appended = audit.append(record);
            return appended ? std::optional<int>() : std::optional<int>(errorNumber(appended.error()));
        };
        const std::optional<int> failed = co_await runOn(services_.workers, std::move(append));
        if (failed) logSaveFailure("assistantLog", *failed);
        services_.log.log(DiagnosticCategory::storage, "assistant.undo", DiagnosticLevel::info,
                          {{DiagnosticField::kind, DiagnosticValue::token(eventKind(entry.kind))}});
        co_await refresh();
    }
    --undoing_;
}

Task<void> AssistantRequestService::refresh() {
    auto read = [audit = audit_] { return readRecent(audit); };
    Recent recent = co_await runOn(services_.workers, std::move(read));
    recentChanges_.set(std::move(recent.changes));
    undoneIDs_.set(std::move(recent.undone));
}

void AssistantRequestService::logSaveFailure(ConstantText kind, int number) const {
    DiagnosticFields fields = DiagnosticLog::errorFields(std::error_code(number, std::generic_category()));
    fields.set(DiagnosticField::kind, DiagnosticValue::token(kind));
    services_.log.log(DiagnosticCategory::storage, "save.failed", DiagnosticLevel::error, fields);
}

}  // namespace nolt
