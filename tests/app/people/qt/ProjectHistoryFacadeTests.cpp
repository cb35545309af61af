// The project history sheet's face over a real meeting store: it opens on the window's scope
// when the window shows it and closes when it goes, maps its scope and kind menus to the
// sheet's choices both ways, keeps the search, shows the confirmed items in scope as rows, says
// what it shows and copies, and signals each change; "Done" and out-of-range rows ask nothing of
// the sheet.
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/people/qt/ProjectHistoryFacade.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/NotesTestMeetings.h"
#include "support/TestSupport.h"
#include "support/app/FakeClipboard.h"
#include "support/app/FakeMeetingOpener.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/FakeProjectHistoryWindow.h"
#include "support/app/StoreServices.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Drives the facade, the sheet and a real store in a temporary directory, with the test playing
// the window: it sets window_.initial, then raises showing_, and the facade opens the sheet on
// that scope. Loading runs on the services' loop, so tests step it by hand and call loaded()
// before reading results. init() rebuilds the real objects for each test, while cleanup() resets
// the fakes and the showing flag, which live as long as the test object.
class ProjectHistoryFacadeTests : public QObject {
    Q_OBJECT

private:
    // Moves the loop's time on by 0.15 so that work delayed by up to that much falls due, then
    // runs until the sheet has finished, with 30 as the limit. A failed check returns from this
    // helper only; the calling test goes on, already marked as failed.
    void loaded() {
        services_->loop.advance(0.15);
        QVERIFY(services_->loop.runUntil([&] { return !sheet_->loading(); }, 30));
    }

    std::unique_ptr<test::TemporaryDirectory> scratch_;
    std::unique_ptr<test::StoreServices> services_;
    std::unique_ptr<MeetingStore> store_;
    std::unique_ptr<ProjectHistorySheet> sheet_;
    std::unique_ptr<ProjectHistoryFacade> face_;
    // The facade is given this flag and follows it: setting it true opens the sheet and setting it
    // false closes it.
    Published<bool> showing_{false};
    FakePassagePlayer audio_;
    FakeClipboard clipboard_;
    FakeMeetingOpener opener_;
    FakeProjectHistoryWindow window_;
    UUID meeting_;

private slots:
    void init() {
        scratch_ = std::make_unique<test::TemporaryDirectory>();
        services_ =
            std::make_unique<test::StoreServices>(scratch_->path() / "Trash", test::StoreServices::Files::plain);
        store_ = services_->open(scratch_->path() / "library");
        // Opening can yield no store, and the next line dereferences it. A failure here also keeps
        // the test function from running.
        QVERIFY(store_);
        meeting_ = store_->create(MeetingCaptureMode::thisComputer).id;
        sheet_ = std::make_unique<ProjectHistorySheet>(ProjectHistorySheet::Services{.loop = services_->loop,
                                                                                     .workers = services_->workers,
                                                                                     .files = services_->files,
                                                                                     .store = *store_,
                                                                                     .audio = audio_,
                                                                                     .opener = opener_,
                                                                                     .clipboard = clipboard_,
                                                                                     .window = window_});
        face_ = std::make_unique<ProjectHistoryFacade>(
            ProjectHistoryFacade::Services{.sheet = *sheet_, .showing = showing_, .window = window_});
    }
    // Takes things down in the reverse of init(): the facade was given the sheet, the sheet the
    // store, and the library's files lie in the scratch directory, which therefore goes last.
    void cleanup() {
        face_.reset();
        sheet_.reset();
        store_.reset();
        services_.reset();
        scratch_.reset();
        // Comes after the facade is gone, so lowering the flag closes nothing. It must be false
        // again, or the next test's set(true) would be no change.
        showing_.set(false);
        // Replacing the whole value clears both the initial scope and the count of dismissals, on
        // which other tests rely: opensWithoutAScopeWhenTheWindowHasNone() needs the scope to be
        // absent.
        window_ = {};
        audio_.played.clear();
    }

    void opensOnTheWindowsScopeAndMapsItsMenus() {
        QSignalSpy changed(face_.get(), &ProjectHistoryFacade::changed);
        // Has to be set before the flag is raised, because the scope is taken when the sheet
        // opens.
        window_.initial = ProjectHistory::Scope{ProjectHistory::Scope::Meetings{{meeting_}}};
        showing_.set(true);
        QVERIFY(face_->shown());
        QVERIFY(face_->hasScope());
        // Entry 0 stands for no scope. A scope made of given meetings appears as an entry of its
        // own after it, which is why the index below is 1.
        QCOMPARE(face_->scopeChoices(), (QStringList{"Choose a folder or tag", "Linked conversations"}));
        QCOMPARE(face_->scopeIndex(), 1);
        // Lets the load begin without finishing it, so that the loading state can be seen before
        // loaded() waits for its end.
        services_->loop.runUntilIdle();
        QVERIFY(face_->loading());
        loaded();
        // The meeting counts as a note in scope although it has nothing confirmed to show, so the
        // two numbers differ.
        QCOMPARE(face_->footer(), QStringLiteral("0 shown \u00B7 1 notes in scope"));
        QVERIFY(face_->rows().isEmpty());
        QVERIFY(!face_->canCopy());
        QCOMPARE(face_->copyLabel(), QStringLiteral("Copy shown history"));

        QCOMPARE(face_->kindChoices().first(), QStringLiteral("All types"));
        QCOMPARE(face_->kindChoices().size(), 4);
        face_->setKindIndex(2);
        QCOMPARE(face_->kindIndex(), 2);
        QCOMPARE(sheet_->kind(), std::optional(ProjectHistory::Kind::action));
        // Four entries make 0 to 3 the valid indexes. 7 lies outside and is ignored, so the choice
        // stays at 2 and does not fall back to "All types".
        face_->setKindIndex(7);
        QCOMPARE(face_->kindIndex(), 2);
        face_->setQuery("launch");
        QCOMPARE(face_->query(), QStringLiteral("launch"));

        // The first choice takes the scope away.
        face_->setScopeIndex(0);
        QVERIFY(!face_->hasScope());
        face_->setScopeIndex(9);
        QVERIFY(!face_->hasScope());
        QVERIFY(changed.count() > 0);

        // With no rows, both 3 and -1 are out of range, one past the end and one before the start.
        // Neither may reach the player.
        face_->listen(3);
        face_->openSource(-1);
        QCOMPARE(audio_.played.size(), 0u);
        // Only asks the window to dismiss, which the fake counts. The test then lowers the flag
        // itself, as a window would, and that is what closes the facade.
        face_->done();
        QCOMPARE(window_.dismissed, 1);
        showing_.set(false);
        QVERIFY(!face_->shown());
    }

    // The confirmed decision and action of the meeting in scope are rows with their kind, the
    // action's status, their text and their source.
    void showsTheConfirmedItemsInScopeAsRows() {
        store_->modify(
            meeting_,
            [](Meeting& meeting) {
                meeting.title = "Launch review";
                meeting.enhancedNotes = "## Decisions\n- Price stays.\n## Action items\n- Ana sends the report.\n";
                meeting.audio = {test::recording()};
                // Parsing the notes yields the claims with the keys that evidence links refer to,
                // so the links below are sure to match the note's own lines.
                const NoteDocument document(meeting.enhancedNotes);
                double start = 10;
                // Gives each claim a passage and a link to it. The passages start at 10 and 80, so
                // the two do not share a time. The passage is added first, since the link is made
                // from the last segment in the list.
                for (const EvidenceClaim& claim : document.claims()) {
                    meeting.transcriptSegments.push_back(
                        test::passage(meeting.audio[0], start, "About: " + claim.text));
                    meeting.evidenceLinks.push_back(test::link(claim.key, meeting.transcriptSegments.back()));
                    start += 70;
                }
            },
            MeetingStore::SaveTiming::immediate);
        // Only a passage whose recording is on disk confirms an item.
        const Meeting& saved = *store_->meeting(meeting_);
        const std::optional<std::filesystem::path> audio = store_->repository().audioURL(saved, saved.audio[0]);
        QVERIFY(audio);
        // An output stream does not create missing directories; without this the file would
        // silently not be written.
        std::filesystem::create_directories(audio->parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before the sheet opens and looks for it.
        std::ofstream(*audio) << "audio";
        window_.initial = ProjectHistory::Scope{ProjectHistory::Scope::Meetings{{meeting_}}};
        showing_.set(true);
        services_->loop.runUntilIdle();
        loaded();

        const QList<HistoryRowValue> rows = face_->rows();
        QCOMPARE(rows.size(), 2);
        // Finds a row by its kind, so the order of rows is not tested. A missing kind gives an
        // empty value, which then fails the kind comparison and does not read past the end.
        const auto row = [&rows](const QString& kind) {
            const auto found = std::ranges::find(rows, kind, &HistoryRowValue::kind);
            return found == rows.end() ? HistoryRowValue{} : *found;
        };
        const struct {
            QString kind;
            QString status;
            QString text;
        } cases[] = {{"Decision", "", "Price stays."}, {"Action", "Pending in Nolt", "Ana sends the report."}};
        for (const auto& c : cases) {
            const HistoryRowValue shown = row(c.kind);
            QCOMPARE(shown.kind, c.kind);
            QCOMPARE(shown.status, c.status);
            QCOMPARE(shown.text, c.text);
            // The source goes on after the title with text that is not fixed here, so only its
            // start is compared.
            QVERIFY2(shown.source.startsWith(QStringLiteral("Launch review \u00B7 ")), qPrintable(shown.source));
            QVERIFY(!shown.date.isEmpty());
        }
    }

    void opensWithoutAScopeWhenTheWindowHasNone() {
        showing_.set(true);
        QVERIFY(!face_->hasScope());
        // Without a scope there is nothing to load, so this holds at once, with no turn of the
        // loop.
        QVERIFY(!face_->loading());
        QCOMPARE(face_->scopeIndex(), 0);
        // The store does contain the meeting made in init(); it is not counted because no scope
        // takes it in.
        QCOMPARE(face_->footer(), QStringLiteral("0 shown \u00B7 0 notes in scope"));
        QVERIFY(face_->earlierNote().isEmpty());
    }
};

NOLT_QT_TEST(ProjectHistoryFacadeTests)

#include "ProjectHistoryFacadeTests.moc"
