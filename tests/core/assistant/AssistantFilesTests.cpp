// The files shared with the app: the allow-changes switch, the request queue and the audit log.
#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantAuditLog.h"
#include "core/assistant/AssistantFiles.h"
#include "core/assistant/AssistantRequestQueue.h"
#include "core/base/ManualClock.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/StorageTestSupport.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

namespace nolt {
namespace {

// The parse result is dereferenced unchecked, which holds because the literal is a well-formed
// UUID. The id is fixed since the requests here only carry it: no meeting is looked up in these
// tests.
const UUID kMeeting = *UUID::parse("11111111-2222-3333-4444-555555555555");

// The default id is evaluated afresh at each call, so two plain calls give requests with different
// ids. Tests that depend on order or on a known id pass their own values.
AssistantRequest tagRequest(UUID id = UUID::random(), Timestamp at = Timestamp(100)) {
    return AssistantRequest::addTag("launch", kMeeting, "Claude", id, at);
}

// Sets the access and the modification time together, with the fraction of a second dropped. The
// assertion returns from this helper alone, so a failure is recorded but the calling test runs on.
void age(const std::filesystem::path& file, double unixSeconds) {
    const timespec times[2] = {{static_cast<time_t>(unixSeconds), 0}, {static_cast<time_t>(unixSeconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A missing file reads as "not allowed". After the setter has proved the normal path and made the
// folder, each case overwrites the file directly, so the reader is tested on bytes the setter
// would not produce.
TEST(AssistantAccess, OnlyACompleteDocumentSayingTrueAllowsChanges) {
    test::TemporaryDirectory library;
    EXPECT_FALSE(AssistantAccess::allowsChanges(library.path(), test::diskFiles()));
    ASSERT_TRUE(AssistantAccess::setAllowsChanges(true, library.path(), Timestamp(5), test::diskFiles()));
    EXPECT_TRUE(AssistantAccess::allowsChanges(library.path(), test::diskFiles()));
    // The folder that holds the switch and the queue is the owner's alone.
    EXPECT_EQ(std::filesystem::status(library / "local").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    struct Case {
        const char* bytes;
        bool allows;
    };
    // A higher schema version is accepted as long as the three fields are there with the right
    // types. A missing changedAt, a string in place of the boolean or the number, an empty file
    // and a top-level array each read as "no".
    const Case cases[] = {
        {R"({"schemaVersion":3,"allowChanges":true,"changedAt":1})", true},
        {R"({"schemaVersion":1,"allowChanges":true})", false},
        {R"({"schemaVersion":1,"allowChanges":"true","changedAt":1})", false},
        {R"({"schemaVersion":1,"allowChanges":true,"changedAt":"2026-01-01"})", false},
        {"", false},
        {"[true]", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.bytes);
        test::writeFile(AssistantAccess::url(library.path()), testCase.bytes);
        EXPECT_EQ(AssistantAccess::allowsChanges(library.path(), test::diskFiles()), testCase.allows);
    }
}

// "local" swapped for a link to elsewhere once it was checked and opened: the switch is written
// in the folder that was checked, never through the link.
TEST(AssistantAccess, TheSwitchIsNeverWrittenThroughALinkSwappedInForTheLocalFolder) {
    test::TemporaryDirectory library;
    test::TemporaryDirectory elsewhere;
    test::HookedFileSystem files(test::diskFiles());
    // The hook runs after the folder has been opened. Renaming it keeps the open folder valid
    // under its new name, while the old name now leads to the other directory, so a write that
    // resolved the path again would land there.
    files.afterOpenFolder = [&](const std::filesystem::path&) {
        std::filesystem::rename(library / "local", library / "moved");
        std::filesystem::create_directory_symlink(elsewhere.path(), library / "local");
    };
    // The swap does not make the call fail. The file follows the opened folder to "moved", and the
    // link's target stays empty.
    ASSERT_TRUE(AssistantAccess::setAllowsChanges(true, library.path(), Timestamp(5), files));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    EXPECT_TRUE(std::filesystem::exists(library / "moved" / "assistant-access.json"));
}

TEST(AssistantRequestQueue, FilesDurablyAndNeverReusesAnId) {
    test::TemporaryDirectory library;
    PosixFileSystem posix;
    // The wrapper passes the work on to the real file system and counts each kind of call, which
    // lets the test check how often folders were synced as well as what is on disk.
    FaultInjectingFileSystem files(posix);
    const AssistantRequestQueue queue(library.path(), files);
    const AssistantRequest request = tagRequest();
    ASSERT_TRUE(queue.enqueue(request));
    EXPECT_EQ(AssistantRequest::decode(test::readFile(queue.requestURL(request.id))), request);
    // The request is written under a hidden name first and then published under its real one. A
    // hidden file left behind would block the same id later.
    EXPECT_FALSE(std::filesystem::exists(queue.directory() / fmt::format(".{}.partial", request.id.text())));
    // The parents of the three folders made ("local", "requests", "done"), then the request
    // folder once the name is published.
    EXPECT_EQ(files.calls(FileOperation::syncFolder), 4);

    // The id alone decides: even an identical request is refused, with the duplicate error rather
    // than a file error. A client that retries must therefore treat this as "already filed".
    const auto again = queue.enqueue(request);
    ASSERT_FALSE(again);
    EXPECT_EQ(std::get<AssistantRequestQueue::QueueError>(again.error()),
              AssistantRequestQueue::QueueError::duplicate(request.id));

    // Answered and finished ids stay known until both files are pruned.
    ASSERT_TRUE(
        queue.complete(request.id, AssistantRequestResult::make(request.id, AssistantRequestResult::Status::applied,
                                                                std::nullopt, "Tagged.", Timestamp(200))));
    EXPECT_TRUE(std::filesystem::exists(queue.doneURL(request.id)));
    EXPECT_FALSE(queue.enqueue(request));
    // Both files have to be aged, because the result or the finished copy on its own is enough to
    // keep the id known.
    age(queue.resultURL(request.id), 1'000'000);
    age(queue.doneURL(request.id), 1'000'000);
    // The files date from second 1,000,000 and the clock passed in reads 1,000,000,000 ms plus 31
    // days, so they are 31 days old against a limit of 30. Once they are gone, the id can be filed
    // again.
    queue.prune(30 * 86400, Timestamp::fromUnixMilliseconds(1'000'000'000LL + 31LL * 86400 * 1000));
    EXPECT_FALSE(queue.isKnown(request.id));
    EXPECT_TRUE(queue.enqueue(request));
}

// The wait reads at once and then after each pause, which never runs past the deadline.
TEST(AssistantRequestQueue, WaitForResultPollsUntilTheDeadline) {
    test::TemporaryDirectory library;
    const AssistantRequestQueue queue(library.path(), test::diskFiles());
    const AssistantRequest request = tagRequest();
    // Time moves only when the pause callback advances this clock, so the waits below take no real
    // time and the pauses are exact.
    ManualClock clock(Timestamp(1000));
    struct Case {
        double timeout;
        double interval;
        std::optional<std::size_t> answerAfter;  // pauses before the app answers
        std::vector<double> pauses;
        bool answered;
    };
    // With a timeout of 1 and an interval of 0.375, two full pauses reach 0.75 and the third is
    // cut to the 0.25 that is left. A timeout of 0 still reads once, so an answer already there is
    // found without a pause. An interval of 5 against a timeout of 0.3 gives one pause of 0.3.
    const std::vector<Case> cases = {
        {0, 0.1, std::nullopt, {}, false},
        {0, 0.1, 0, {}, true},
        {1, 0.375, std::nullopt, {0.375, 0.375, 0.25}, false},
        {10, 0.5, 2, {0.5, 0.5}, true},
        {0.3, 5, std::nullopt, {0.3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeout << " / " << c.interval);
        // The cases share one request id, so an answer left by an earlier case would end the next
        // wait at once.
        std::filesystem::remove_all(queue.directory());
        // No request was filed under this id. That is enough here, since completing writes a
        // result even when the request file is absent.
        const auto answer = [&] {
            ASSERT_TRUE(queue.complete(request.id,
                                       AssistantRequestResult::make(request.id, AssistantRequestResult::Status::applied,
                                                                    std::nullopt, "Tagged.", Timestamp(2))));
        };
        // An empty optional never equals a number, so cases without an answer skip this. Zero
        // means the answer is in place before the first read.
        if (c.answerAfter == 0u) {
            answer();
        }
        std::vector<double> pauses;
        // The callback stands in for sleeping. It records the pause, moves the clock and then may
        // answer, so the result is on disk when the wait reads again: with an answer after 2
        // pauses, the third read finds it.
        const auto result = queue.waitForResult(request.id, c.timeout, c.interval, clock, [&](double seconds) {
            pauses.push_back(seconds);
            clock.advance(seconds);
            if (c.answerAfter == pauses.size()) {
                answer();
            }
        });
        EXPECT_EQ(result.has_value(), c.answered);
        if (result) {
            EXPECT_EQ(result->summary, "Tagged.");
        }
        // The sizes must match before the loop indexes both lists. The values are compared with a
        // tolerance because the last pause comes from floating-point subtraction.
        ASSERT_EQ(pauses.size(), c.pauses.size());
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            EXPECT_NEAR(pauses[i], c.pauses[i], 1e-9);
        }
    }
}

TEST(AssistantRequestQueue, FailuresPublishNothing) {
    test::TemporaryDirectory library;
    PosixFileSystem posix;
    FaultInjectingFileSystem files(posix);
    const AssistantRequestQueue queue(library.path(), files);

    AssistantRequest invalid = tagRequest();
    // A blank tag fails validation, and validation comes before any folder is made, so even the
    // queue directory must be absent afterwards.
    invalid.tag = " ";
    ASSERT_FALSE(queue.enqueue(invalid));
    EXPECT_FALSE(std::filesystem::exists(queue.directory()));

    const AssistantRequest request = tagRequest();
    // The first file sync reports a full disk. By then the folders exist, but the request has not
    // been published, so its id must stay unknown and may be tried again.
    files.failNth(FileOperation::sync, 1, ENOSPC);
    const auto failed = queue.enqueue(request);
    ASSERT_FALSE(failed);
    EXPECT_EQ(AssistantRequestQueue::describe(failed.error()), "cannotCreate(\"No space left on device\")");
    EXPECT_FALSE(queue.isKnown(request.id));
    // This also shows that the done folder was made before the failing sync, as is_empty throws
    // for a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(queue.directory() / "done"));

    // A stopped filing's hidden file blocks the same id rather than being replaced.
    test::writeFile(queue.directory() / fmt::format(".{}.partial", request.id.text()), "{");
    // The id is not known to the queue, so the refusal is cannotCreate and not duplicate. Callers
    // can tell an id already in use from a filing that could not start.
    const auto blocked = queue.enqueue(request);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(std::get<AssistantRequestQueue::QueueError>(blocked.error()).kind,
              AssistantRequestQueue::QueueError::Kind::cannotCreate);
}

// Enqueue and complete must have synced their files and the folders holding them by the time they
// return success, because a caller treats that success as final.
TEST(AssistantRequestQueue, FiledAndAnsweredRequestsSurviveAPowerLoss) {
    test::TemporaryDirectory library;
    PosixFileSystem posix;
    FaultInjectingFileSystem files(posix);
    const AssistantRequestQueue queue(library.path(), files);
    const AssistantRequest answered = tagRequest(UUID::random(), Timestamp(100));
    const AssistantRequest waiting = tagRequest(UUID::random(), Timestamp(200));
    ASSERT_TRUE(queue.enqueue(answered));
    ASSERT_TRUE(queue.enqueue(waiting));
    const AssistantRequestResult result = AssistantRequestResult::make(
        answered.id, AssistantRequestResult::Status::applied, std::nullopt, "Tagged.", Timestamp(300));
    ASSERT_TRUE(queue.complete(answered.id, result));

    // Discards whatever was not synced, as a power cut would. The answered request must then be
    // found in the done folder with its result, and must not turn up again as pending, or it would
    // be applied twice.
    ASSERT_TRUE(files.dropUnsyncedData());
    const std::vector<AssistantRequestQueue::Pending> pending = queue.pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].request, waiting);
    EXPECT_EQ(queue.result(answered.id), result);
    EXPECT_TRUE(std::filesystem::exists(queue.doneURL(answered.id)));
}

TEST(AssistantRequestQueue, NeverFilesThroughALinkedFolderOrBeyondTheReadLimit) {
    // The link is tried at both levels, since checking the last folder alone would miss a linked
    // parent.
    for (const std::string linked : {"local", "local/requests"}) {
        SCOPED_TRACE(linked);
        test::TemporaryDirectory root;
        const auto library = root / "library";
        const auto outside = root / "outside";
        std::filesystem::create_directories(outside);
        // For "local" this makes the library itself. For "local/requests" it makes a real "local"
        // inside it, so the link sits one level deeper.
        std::filesystem::create_directories((library / linked).parent_path());
        std::filesystem::create_directory_symlink(outside, library / linked);
        const AssistantRequestQueue queue(library, test::diskFiles());
        const auto filed = queue.enqueue(tagRequest());
        ASSERT_FALSE(filed);
        // The error variant holds a FileError here, not a QueueError: the link is reported by the
        // file layer, with its own reason.
        EXPECT_EQ(std::get<FileError>(filed.error()).reason, FileErrorReason::symbolicLink);
        EXPECT_TRUE(std::filesystem::is_empty(outside));
        // The audit log and the switch sit directly in "local", so a link at "requests" would not
        // affect them and they are tested for the outer link alone.
        if (linked == "local") {
            EXPECT_FALSE(AssistantAuditLog(library, test::diskFiles()).append(AssistantAuditLog::Entry{}));
            EXPECT_FALSE(AssistantAccess::setAllowsChanges(true, library, Timestamp(5), test::diskFiles()));
            EXPECT_TRUE(std::filesystem::is_empty(outside));
        }
    }

    // Within its character limit, a note of combining marks still encodes far beyond the
    // app's byte limit for a request file: it is refused before anything is written.
    test::TemporaryDirectory library;
    const AssistantRequestQueue queue(library.path(), test::diskFiles());
    std::string heavy;
    // The combining accent takes two bytes in UTF-8, so each of the 100 characters is 1 + 30000 ×
    // 2 = 60,001 bytes and the note comes to 6,000,100 bytes.
    for (int character = 0; character < 100; ++character) {
        heavy += "a";
        for (int mark = 0; mark < 30000; ++mark) heavy += "\u0301";
    }
    const AssistantRequest request =
        AssistantRequest::appendNote(heavy, kMeeting, std::nullopt, "Claude", UUID::random(), Timestamp(1));
    // Both conditions are needed for the test to mean anything: the request passes validation, so
    // the refusal below can only come from the size of its encoded form.
    ASSERT_TRUE(request.validate());
    ASSERT_GT(request.encoded()->size(), AssistantFiles::kMaximumRequestFileBytes);
    const auto filed = queue.enqueue(request);
    ASSERT_FALSE(filed);
    EXPECT_EQ(AssistantRequestQueue::describe(filed.error()),
              fmt::format("The request is too large to file ({} bytes encoded; the limit is {}).",
                          request.encoded()->size(), AssistantFiles::kMaximumRequestFileBytes));
    EXPECT_FALSE(queue.isKnown(request.id));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(queue.directory()), {}), 1) << "only the done folder";
    EXPECT_TRUE(std::filesystem::is_empty(queue.doneDirectory()));
}

// Requests sort by their own timestamp, then by id when the times are equal. Entries that cannot
// be read have no timestamp and go after them, again by id.
TEST(AssistantRequestQueue, ListsPendingRequestsInFilingOrderWithUnreadableOnesLast) {
    test::TemporaryDirectory library;
    const AssistantRequestQueue queue(library.path(), test::diskFiles());
    const UUID early = *UUID::parse("99999999-0000-4000-8000-000000000000");
    const UUID tieA = *UUID::parse("AAAAAAAA-0000-4000-8000-000000000000");
    const UUID tieB = *UUID::parse("BBBBBBBB-0000-4000-8000-000000000000");
    // Filed in reverse on purpose: the two at time 50 come out as A before B, and the one at time
    // 10, filed last, comes first.
    ASSERT_TRUE(queue.enqueue(tagRequest(tieB, Timestamp(50))));
    ASSERT_TRUE(queue.enqueue(tagRequest(tieA, Timestamp(50))));
    ASSERT_TRUE(queue.enqueue(tagRequest(early, Timestamp(10))));
    // These two ids are lower than the others, so a plain sort by file name would put them first.
    // That they end up last shows that readability outranks the id.
    const UUID broken = *UUID::parse("00000000-0000-4000-8000-000000000000");
    test::writeFile(queue.requestURL(broken), "{not json");
    const UUID oversized = *UUID::parse("00000000-0000-4000-8000-000000000001");
    test::writeFile(queue.requestURL(oversized), std::string(5 * 1024 * 1024, ' '));
    // Names that must not be taken for requests: a stem that is not an id, an extension in
    // capitals, a hidden file and a result file. Counting a result file as a request would make
    // the app try to answer its own answers.
    for (const char* other : {"notes.json", "AAAAAAAA-0000-4000-8000-000000000009.JSON", ".hidden.json",
                              "AAAAAAAA-0000-4000-8000-000000000009.result.json"}) {
        test::writeFile(queue.directory() / other, "{}");
    }
    const std::vector<AssistantRequestQueue::Pending> pending = queue.pending();
    std::vector<UUID> order;
    for (const auto& entry : pending) {
        order.push_back(entry.id);
    }
    EXPECT_EQ(order, (std::vector<UUID>{early, tieA, tieB, broken, oversized}));
    // An unreadable file is still listed, with the id from its name and no request, so the caller
    // can answer it. Code that walks this list must test the request before using it.
    EXPECT_TRUE(pending[0].request);
    EXPECT_FALSE(pending[3].request);
    EXPECT_FALSE(pending[4].request);
}

TEST(AssistantRequestQueue, CompletionReplacesAFinishedCopyAndPruneSparesPendingRequests) {
    test::TemporaryDirectory library;
    const AssistantRequestQueue queue(library.path(), test::diskFiles());
    const AssistantRequest request = tagRequest();
    ASSERT_TRUE(queue.enqueue(request));
    // A finished copy from an earlier, interrupted completion may already be in the way.
    // Completing must replace it, so the copy decodes as the request afterwards and no longer
    // reads "old".
    test::writeFile(queue.doneURL(request.id), "old");
    const auto result = AssistantRequestResult::make(request.id, AssistantRequestResult::Status::rejected, "No.",
                                                     std::nullopt, Timestamp(3));
    ASSERT_TRUE(queue.complete(request.id, result));
    EXPECT_EQ(queue.result(request.id), result);
    EXPECT_EQ(AssistantRequest::decode(test::readFile(queue.doneURL(request.id))), request);
    // A request whose file is gone is still answered.
    const UUID gone = UUID::random();
    EXPECT_TRUE(queue.complete(gone, result));

    const AssistantRequest old = tagRequest();
    ASSERT_TRUE(queue.enqueue(old));
    // This request is two days old at the time of pruning, twice the limit, yet it is kept: an
    // unanswered request does not expire, whatever its age.
    age(queue.requestURL(old.id), 1000);
    age(queue.resultURL(gone), 1000 + 86400);  // exactly the age limit: kept
    // Now is second 1000 + 172,800. The result dated 1000 + 86,400 is exactly one day old, and
    // only files older than the limit go, so it stays.
    queue.prune(86400, Timestamp::fromUnixMilliseconds((1000 + 2 * 86400) * 1000LL));
    EXPECT_TRUE(std::filesystem::exists(queue.requestURL(old.id)));
    EXPECT_TRUE(std::filesystem::exists(queue.resultURL(gone)));
}

// The log is a file of one JSON object per line, so a damaged line costs that line and not the
// ones after it.
TEST(AssistantAuditLog, ReadsValidEntriesInOrderAndSkipsTheRest) {
    test::TemporaryDirectory library;
    const AssistantAuditLog log(library.path(), test::diskFiles());
    EXPECT_TRUE(log.entries().empty());
    AssistantAuditLog::Entry applied{.id = UUID::random(),
                                     .at = Timestamp(10),
                                     .requestID = UUID::random(),
                                     .kind = AssistantRequest::Kind::setTitle,
                                     .summary = "Renamed “A” to “B”.",
                                     .previousValue = "A",
                                     .newValue = "B"};
    ASSERT_TRUE(log.append(applied));
    const std::string valid = test::readFile(log.url());
    // Damage of every kind, and a torn last line that the next append must not glue onto.
    std::string otherKind = valid.substr(0, valid.size() - 1);
    // Still a valid entry, but with another kind and the same entry id as the first. It is read
    // back as an entry of its own, so the reader does not drop repeated ids.
    otherKind.replace(otherKind.find("set_title"), 9, "add_tag");
    std::string unknownStatus = valid;
    unknownStatus.replace(unknownStatus.find("applied"), 7, "pending");
    // The saved line ends in a newline, so the extra one leaves a blank line. Then come broken
    // JSON, an object without most of its fields, the add_tag entry, an unknown status and a torn
    // start without a newline.
    test::writeFile(log.url(), fmt::format("{}\n{{broken\n{}\n{}\n{}{{\"id\":", valid,
                                           R"({"at":1,"requestID":"11111111-2222-3333-4444-555555555555"})", otherKind,
                                           unknownStatus));
    AssistantAuditLog::Entry undo{.id = UUID::random(),
                                  .at = Timestamp(20),
                                  .requestID = applied.requestID,
                                  .kind = AssistantRequest::Kind::setTitle,
                                  .summary = "Undid: " + applied.summary,
                                  .status = AssistantAuditLog::Entry::Status::undone,
                                  .undoes = applied.id};
    // The append has to begin a new line because the file does not end in one. Otherwise the undo
    // entry would join the torn text and be lost with it.
    ASSERT_TRUE(log.append(undo));
    const std::vector<AssistantAuditLog::Entry> entries = log.entries();
    // Three remain: the first entry, the add_tag copy and the undo. The order is that of the file,
    // which the index checks below rely on.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], applied);
    EXPECT_EQ(entries[1].kind, AssistantRequest::Kind::addTag);
    EXPECT_EQ(entries[2], undo);
    // An undo is a further entry that names the one it reverses, and the earlier line is left as
    // it was. Whether an entry is undone is worked out from the whole log.
    EXPECT_EQ(log.undoneEntryIDs(), std::set<UUID>{applied.id});
    EXPECT_TRUE(log.contains(applied.requestID));
    EXPECT_FALSE(log.contains(UUID::random()));
}

TEST(AssistantAuditLog, AnOnlyUndoneRequestIsNotContainedAndOverlongLinesAreSkipped) {
    test::TemporaryDirectory library;
    const AssistantAuditLog log(library.path(), test::diskFiles());
    const UUID request = UUID::random();
    AssistantAuditLog::Entry undo{.id = UUID::random(),
                                  .at = Timestamp(1),
                                  .requestID = request,
                                  .summary = "Undid: x",
                                  .status = AssistantAuditLog::Entry::Status::undone};
    ASSERT_TRUE(log.append(undo));
    // The log holds a line for this request, but an undo does not count as a record that the
    // request was handled.
    EXPECT_FALSE(log.contains(request));
    AssistantAuditLog::Entry huge = undo;
    huge.id = UUID::random();
    // The length is in the summary, which is not dropped to save space, so the line stays too
    // long. The append succeeds all the same, and it is the reader that passes over the line.
    huge.summary = std::string(2 * 1024 * 1024, 'x');
    ASSERT_TRUE(log.append(huge));
    ASSERT_TRUE(log.append(
        AssistantAuditLog::Entry{.id = UUID::random(), .at = Timestamp(2), .requestID = request, .summary = "ok"}));
    // The undo before the long line and the entry after it are both read, so the reader finds the
    // next line's start again after skipping.
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.contains(request));
    EXPECT_EQ(log.entries().front(), undo);
}

// A note added to notes of most of a megabyte: the line keeps the record of the request, without
// the notes before and after that would make it too long to read back.
TEST(AssistantAuditLog, AnEntryWhoseValuesMakeItsLineTooLongIsKeptWithoutThem) {
    test::TemporaryDirectory library;
    const AssistantAuditLog log(library.path(), test::diskFiles());
    // One copy of the notes fits within the line limit, but the values before and after together
    // reach it, and the other fields take the line past it.
    const std::string notes(AssistantFiles::kMaximumAuditLineBytes / 2, 'n');
    const AssistantAuditLog::Entry applied{.id = UUID::random(),
                                           .at = Timestamp(1),
                                           .requestID = UUID::random(),
                                           .meetingID = UUID::random(),
                                           .meetingTitle = "Planning",
                                           .summary = "Added 1 line at the end of the notes of “Planning”.",
                                           .previousValue = notes,
                                           .newValue = notes + "\n\n- Send the invites."};
    ASSERT_TRUE(log.append(applied));
    const std::vector<AssistantAuditLog::Entry> entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    // Both values go, not just one, and every other field must match. Without them there is
    // nothing to restore the old notes from, but the request still counts as handled.
    AssistantAuditLog::Entry kept = applied;
    kept.previousValue.reset();
    kept.newValue.reset();
    EXPECT_EQ(entries.front(), kept);
    EXPECT_TRUE(log.contains(applied.requestID));
}

}  // namespace
}  // namespace nolt
