// The request service over a real library folder: requests filed as nolt-mcp files them, the
// folder watched for real, answers and the audit log read back from disk.
#include "app/assistant/AssistantRequestService.h"

#include "app/base/Subscriptions.h"
#include "app/store/StoreFixture.h"
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantRequestApplier.h"
#include "core/storage/LibraryMeeting.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nolt::test {
namespace {

using Entry = AssistantAuditLog::Entry;
using Status = AssistantRequestResult::Status;

class AssistantRequestServiceTest : public StoreFixture {
public:
    void SetUp() override {
        Meeting planning = meetingAt(-60, "Planning");
        meetingID = planning.id;
        writer.write(planning);
        open();
    }

    void makeService() {
        service = std::make_unique<AssistantRequestService>(AssistantRequestService::Services{
            .loop = loop, .workers = workers, .store = *store, .files = files, .log = log});
    }

    void allow(bool on) { ASSERT_TRUE(AssistantAccess::setAllowsChanges(on, root, loop.clock().now(), posix)); }

    AssistantRequest setTitle(std::string title, std::optional<UUID> meeting = std::nullopt) {
        return AssistantRequest::setTitle(std::move(title), meeting.value_or(meetingID), "Claude", UUID::random(),
                                          loop.clock().now());
    }

    void file(const AssistantRequest& request) { ASSERT_TRUE(queue.enqueue(request)); }

    // Waits for the answer to `id` and for the service to be idle again.
    std::optional<AssistantRequestResult> answer(const UUID& id) {
        std::optional<AssistantRequestResult> result;
        loop.runUntil([&] { return (result = queue.result(id)) && !service->busy(); }, 20);
        return result;
    }

    // Starts a new service whose run dies at its n-th `operation` call and waits for it to end;
    // whether the run reached that call.
    bool startKilledAt(FileOperation operation, int n) {
        makeService();
        const int before = files.calls(operation);
        files.killAt(operation, n);
        service->start();
        EXPECT_TRUE(loop.runUntil([&] { return !service->busy(); }, 20));
        return files.calls(operation) - before >= n;
    }

    // The app stopped where the faults left it: the store and a new service are opened again on
    // the same files, and the answer the new run gives `id` is waited for.
    std::optional<AssistantRequestResult> answerAfterRestart(const UUID& id) {
        service.reset();
        files.clearFaults();
        open();
        makeService();
        service->start();
        return answer(id);
    }

    std::string titleOnDisk() const { return LibraryMeeting::decode(readFile(meetingFile(meetingID)))->title; }

    UUID meetingID;
    AssistantRequestQueue queue{root, posix};
    AssistantAuditLog audit{root, posix};
    std::unique_ptr<AssistantRequestService> service;
};

TEST_F(AssistantRequestServiceTest, AppliesARequestFiledWhileRunningAndUndoesIt) {
    allow(true);
    makeService();
    service->start();
    service->start();  // a second window start keeps the one watch
    const AssistantRequest request = setTitle("Launch review");
    file(request);

    const std::optional<AssistantRequestResult> result = answer(request.id);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, Status::applied);
    EXPECT_EQ(result->summary, "Renamed “\u2068Planning\u2069” to “\u2068Launch review\u2069”.");
    EXPECT_EQ(titleOnDisk(), "Launch review");
    EXPECT_TRUE(std::filesystem::exists(queue.doneURL(request.id)));
    EXPECT_FALSE(std::filesystem::exists(queue.requestURL(request.id)));
    ASSERT_EQ(service->recentChanges().get().size(), 1u);
    const Entry entry = service->recentChanges().get().front();
    EXPECT_EQ(entry.agent, "Claude");
    EXPECT_EQ(entry.meetingTitle, "Launch review");
    EXPECT_EQ(events("assistant.request").size(), 1u);

    ASSERT_TRUE(service->canUndo(entry.id));
    service->undo(entry.id);
    ASSERT_TRUE(loop.runUntil([&] { return !service->busy() && service->undoneIDs().get().contains(entry.id); }, 20));
    EXPECT_EQ(store->meeting(meetingID)->title, "Planning");
    EXPECT_EQ(titleOnDisk(), "Planning");
    EXPECT_FALSE(service->canUndo(entry.id));
    ASSERT_EQ(audit.entries().size(), 2u);
    EXPECT_EQ(audit.entries().back().summary, "Undid: Renamed “\u2068Planning\u2069” to “\u2068Launch review\u2069”.");
}

TEST_F(AssistantRequestServiceTest, RefusesWhatCannotBeApplied) {
    struct Case {
        std::string name;
        std::function<void(AssistantRequestServiceTest&, AssistantRequest&)> arrange;
        std::string reason;
    };
    const UUID gone = UUID::random();
    const std::vector<Case> cases{
        {"changes switched off after filing", [](auto& test, auto&) { test.allow(false); },
         std::string(AssistantRequestApplier::kChangesOffReason)},
        {"a deleted meeting", [gone](auto&, auto& request) { request.meetingID = gone; },
         "No meeting with id " + gone.text() + ". It may have been deleted; read the meeting list again."},
        {"an unreadable file",
         [](auto& test, auto& request) { writeFile(test.queue.requestURL(request.id), "{not json"); },
         "Nolt could not read the request file."},
        {"a request already in the audit log",
         [](auto& test, auto& request) {
             ASSERT_TRUE(test.audit.append(Entry{.id = UUID::random(), .requestID = request.id, .summary = "Earlier"}));
         },
         "This request was already applied."},
    };
    makeService();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        allow(true);
        AssistantRequest request = setTitle("Renamed");
        test.arrange(*this, request);
        if (!std::filesystem::exists(queue.requestURL(request.id))) file(request);
        service->start();
        const std::optional<AssistantRequestResult> result = answer(request.id);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, Status::rejected);
        EXPECT_EQ(result->reason, test.reason);
        EXPECT_EQ(titleOnDisk(), "Planning");
    }
}

TEST_F(AssistantRequestServiceTest, AFailedSaveIsAnsweredRejectedAndChangesNothing) {
    allow(true);
    makeService();
    files.failFrom(FileOperation::rename, 1, ENOSPC);
    const AssistantRequest request = setTitle("Never saved");
    file(request);
    service->start();
    std::optional<AssistantRequestResult> result;
    // The result file itself cannot be renamed into place while the fault holds: look in memory.
    ASSERT_TRUE(loop.runUntil([&] { return !service->busy() && !service->recentChanges().get().empty(); }, 20));
    files.clearFaults();
    const Entry entry = service->recentChanges().get().front();
    EXPECT_EQ(entry.status, Entry::Status::rejected);
    EXPECT_TRUE(entry.reason->starts_with("Nolt could not apply the request: ")) << *entry.reason;
    EXPECT_EQ(store->meeting(meetingID)->title, "Planning");
    EXPECT_EQ(titleOnDisk(), "Planning");
    // The next drain answers what the audit log already holds, once.
    service->requestDrain();
    result = answer(request.id);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, Status::rejected);
}

TEST_F(AssistantRequestServiceTest, AnExistingResultIsCompletedWithoutApplyingAgain) {
    allow(true);
    const AssistantRequest request = setTitle("Applied before");
    file(request);
    const AssistantRequestResult earlier =
        AssistantRequestResult::make(request.id, Status::applied, std::nullopt, "Earlier", loop.clock().now());
    ASSERT_TRUE(posix.replaceAtomically(queue.resultURL(request.id), *earlier.encoded()));
    makeService();
    service->start();
    ASSERT_TRUE(
        loop.runUntil([&] { return std::filesystem::exists(queue.doneURL(request.id)) && !service->busy(); }, 20));
    EXPECT_EQ(queue.result(request.id), earlier);
    EXPECT_EQ(titleOnDisk(), "Planning");
    EXPECT_TRUE(audit.entries().empty());
}

// The app stops right after a change is saved, before its audit line and its answer are written
// (every later open fails, as nothing more reaches the disk): the next run finds the change in
// place and answers it as applied, once, without adding the note a second time.
TEST_F(AssistantRequestServiceTest, AChangeSavedJustBeforeTheAppStoppedIsAnsweredOnceAndNeverAppliedTwice) {
    allow(true);
    makeService();
    const AssistantRequest request = AssistantRequest::appendNote("- Send the beta invites.", meetingID, "Action items",
                                                                  "Claude", UUID::random(), loop.clock().now());
    file(request);
    Subscriptions stopped;
    bool saved = false;
    stopped += store->meetings().observe([&](const auto&) {
        const Meeting* meeting = store->meeting(meetingID);
        if (!saved && meeting && meeting->enhancedNotes.find("beta invites") != std::string::npos) {
            saved = true;
            files.failFrom(FileOperation::open, 1, EIO);
        }
    });
    service->start();
    ASSERT_TRUE(loop.runUntil([&] { return saved && !service->busy(); }, 20));
    ASSERT_FALSE(queue.result(request.id));
    ASSERT_TRUE(audit.entries().empty());
    stopped.clear();
    const std::optional<AssistantRequestResult> result = answerAfterRestart(request.id);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, Status::applied);
    const std::string notes = LibraryMeeting::decode(readFile(meetingFile(meetingID)))->enhancedNotes;
    EXPECT_EQ(notes.find("beta invites"), notes.rfind("beta invites")) << notes;
    ASSERT_EQ(audit.entries().size(), 1u);
    EXPECT_EQ(audit.entries().front().requestID, request.id);
    for (const auto& left : std::filesystem::directory_iterator(queue.directory())) {
        EXPECT_FALSE(left.path().filename().string().ends_with(".applying")) << left.path();
    }
}

// The app dies at each call that changes the disk during a drain in turn (every later call fails
// too, as nothing more reaches it), then starts again: each request gets the answer an
// uninterrupted run gives it, once, with one audit line, and an applied note is in the meeting once.
// Notes larger than any other assistant file hold the change's record above a megabyte.
TEST_F(AssistantRequestServiceTest, ARequestWhoseRunDiedAtAnyStepIsAnsweredAsItWasHandledOnce) {
    struct Case {
        std::string name;
        UUID meeting;
        Status status;
        std::string said;            // the summary, or the reason of a refusal
        std::size_t notesBytes = 0;  // of the notes the meeting holds before
    };
    const UUID gone = UUID::random();
    const std::vector<Case> cases{
        {"an applied note", meetingID, Status::applied,
         "Added 1 line at the end of the notes of “\u2068Planning\u2069”."},
        {"a note for a deleted meeting", gone, Status::rejected,
         "No meeting with id " + gone.text() + ". It may have been deleted; read the meeting list again."},
        {"a note added to notes over a megabyte", meetingID, Status::applied,
         "Added 1 line at the end of the notes of “\u2068Planning\u2069”.", 1'200'000}};
    const FileOperation operations[] = {FileOperation::open, FileOperation::write, FileOperation::rename,
                                        FileOperation::remove};
    allow(true);
    int item = 0;
    for (const Case& test : cases) {
        if (test.notesBytes > 0) {
            Meeting large = *store->meeting(meetingID);
            while (large.enhancedNotes.size() < test.notesBytes) large.enhancedNotes += "- Earlier discussion.\n";
            writer.write(large);
            open();
        }
        for (FileOperation operation : operations) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message()
                             << test.name << ", operation " << static_cast<int>(operation) << " call " << n);
                const std::string text = "Burst item " + std::to_string(++item) + ".";
                const AssistantRequest request = AssistantRequest::appendNote(
                    "- " + text, test.meeting, std::nullopt, "Claude", UUID::random(), loop.clock().now());
                file(request);
                const bool killed = startKilledAt(operation, n);
                const std::optional<AssistantRequestResult> result = answerAfterRestart(request.id);
                ASSERT_TRUE(result);
                EXPECT_EQ(result->status, test.status);
                EXPECT_EQ(test.status == Status::applied ? result->summary : result->reason, test.said);
                const std::string notes = LibraryMeeting::decode(readFile(meetingFile(meetingID)))->enhancedNotes;
                const auto found = notes.find(text);
                EXPECT_EQ(found != std::string::npos, test.status == Status::applied) << notes;
                EXPECT_EQ(found, notes.rfind(text)) << notes;
                EXPECT_EQ(std::ranges::count(audit.entries(), request.id, &Entry::requestID), 1);
                EXPECT_FALSE(std::filesystem::exists(queue.directory() / ("." + request.id.text() + ".applying")));
                service.reset();
                if (!killed) break;
            }
        }
    }
}

// Requests of a burst land out of their dated order: the run dies at each disk call while it
// applies a later-dated note, and an earlier-dated one is filed before the next start. That run
// sorts the earlier one first, yet each note ends up in the meeting once, with one audit line.
TEST_F(AssistantRequestServiceTest, ARunThatDiedAmidABurstAppliesEachNoteOnce) {
    const FileOperation operations[] = {FileOperation::open, FileOperation::write, FileOperation::rename,
                                        FileOperation::remove};
    allow(true);
    int item = 0;
    auto appendNote = [&](double secondsFromNow) {
        const std::string text = "Burst item " + std::to_string(++item) + ".";
        return std::pair{AssistantRequest::appendNote("- " + text, meetingID, std::nullopt, "Claude", UUID::random(),
                                                      loop.clock().now() + secondsFromNow),
                         text};
    };
    for (FileOperation operation : operations) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << " call " << n);
            const auto [later, laterText] = appendNote(1);
            file(later);
            const bool killed = startKilledAt(operation, n);
            const auto [earlier, earlierText] = appendNote(-1);
            file(earlier);
            ASSERT_TRUE(answerAfterRestart(later.id));
            ASSERT_TRUE(answer(earlier.id));
            const std::string notes = LibraryMeeting::decode(readFile(meetingFile(meetingID)))->enhancedNotes;
            for (const std::string& text : {laterText, earlierText}) {
                const auto found = notes.find(text);
                EXPECT_NE(found, std::string::npos) << text << " in " << notes;
                EXPECT_EQ(found, notes.rfind(text)) << text << " in " << notes;
            }
            for (const UUID& id : {later.id, earlier.id}) {
                EXPECT_EQ(std::ranges::count(audit.entries(), id, &Entry::requestID), 1);
            }
            service.reset();
            if (!killed) break;
        }
    }
}

// A run stopped after its audit line but before it cleared its note: the next run answers the
// request and takes the note away with it.
TEST_F(AssistantRequestServiceTest, ANoteLeftBesideAnAnsweredRequestGoesWithIt) {
    allow(true);
    const AssistantRequest request = AssistantRequest::appendNote("- Send the beta invites.", meetingID, "Action items",
                                                                  "Claude", UUID::random(), loop.clock().now());
    file(request);
    ASSERT_TRUE(audit.append(Entry{.id = UUID::random(), .requestID = request.id, .summary = "Added a note"}));
    const std::filesystem::path note = queue.directory() / ("." + request.id.text() + ".applying");
    writeFile(note, "{}");
    makeService();
    service->start();
    ASSERT_TRUE(answer(request.id));
    EXPECT_FALSE(std::filesystem::exists(note));
}

// A run stopped after it moved the answered request into "done" and before it cleared the
// note: nothing reads that note again, so the next run removes it, and only it.
TEST_F(AssistantRequestServiceTest, ANoteLeftAfterItsRequestWasAnsweredAndMovedIsRemoved) {
    allow(true);
    const AssistantRequest answered = setTitle("Answered before");
    file(answered);
    const AssistantRequestResult result =
        AssistantRequestResult::make(answered.id, Status::applied, std::nullopt, "Earlier", loop.clock().now());
    ASSERT_TRUE(queue.complete(answered.id, result));
    const std::filesystem::path left = queue.directory() / ("." + answered.id.text() + ".applying");
    writeFile(left, "{}");
    const std::filesystem::path unanswered = queue.directory() / ("." + UUID::random().text() + ".applying");
    writeFile(unanswered, "{}");
    makeService();
    service->start();
    ASSERT_TRUE(loop.runUntil([&] { return !std::filesystem::exists(left); }, 20));
    EXPECT_TRUE(std::filesystem::exists(unanswered));
    EXPECT_EQ(queue.result(answered.id), result);
}

TEST_F(AssistantRequestServiceTest, RecentChangesAreTheLastTwentyWithoutUndoRecordsNewestFirst) {
    std::vector<UUID> applied;
    for (int index = 0; index < 25; ++index) {
        applied.push_back(UUID::random());
        ASSERT_TRUE(
            audit.append(Entry{.id = applied.back(), .requestID = UUID::random(), .summary = std::to_string(index)}));
    }
    for (int index = 0; index < 5; ++index) {
        ASSERT_TRUE(audit.append(Entry{.id = UUID::random(),
                                       .requestID = UUID::random(),
                                       .summary = "Undid",
                                       .status = Entry::Status::undone,
                                       .undoes = applied[static_cast<std::size_t>(index)]}));
    }
    makeService();
    const std::vector<Entry>& recent = service->recentChanges().get();
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(recent.front().summary, "24");
    EXPECT_EQ(recent.back().summary, "5");
    EXPECT_EQ(service->undoneIDs().get().size(), 5u);
}

TEST_F(AssistantRequestServiceTest, TheSwitchIsStoredForNoltMcpAndLogged) {
    makeService();
    EXPECT_FALSE(service->allowsChanges().get());
    service->setAllowsChanges(true);
    EXPECT_TRUE(AssistantAccess::allowsChanges(root, posix));
    service->setAllowsChanges(true);
    EXPECT_EQ(events("assistant.changes").size(), 1u);
    service->setAllowsChanges(false);
    EXPECT_FALSE(AssistantAccess::allowsChanges(root, posix));
}

}  // namespace
}  // namespace nolt::test
