// The People page's face over the real meeting store and app model: a person added through
// the editor is selected and shown, a conversation linked through the conversations editor is
// counted on their page, and a confirmed removal clears the selection; each change is signalled.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/people/PersonPage.h"
#include "app/people/qt/PeopleFacade.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeClipboard.h"
#include "support/app/FakeDemoMeetings.h"
#include "support/app/FakeMeetingOpener.h"
#include "support/app/FakePassagePlayer.h"
#include "support/app/FakeProjectHistoryWindow.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Runs the facade against a real store and model that init() builds for each test and cleanup()
// takes down, with fakes standing in for the clipboard, the player, the opener, the history window
// and the demo list. The facade reads the page, and both read the same store and people. Edits
// made through the facade show in its rows and selection at once, while the page's conversations
// are read only after settle() has let queued work run.
class PeopleFacadeTests : public QObject {
    Q_OBJECT

private:
    // Pumps the app's own loop and Qt's event queue in turn, because work finished on one may post
    // to the other. The condition is constantly false, so runUntil ends by its 0.02 limit and not
    // early; twenty rounds give about 0.4 in all.
    void settle() {
        for (int round = 0; round < 20; ++round) {
            parts_->loop.runUntil([] { return false; }, 0.02);
            QCoreApplication::processEvents();
        }
    }
    PersonPageValue page() const { return face_->page(); }

    // Everything below is built on these parts, so they are created first in init() and released
    // last in cleanup().
    std::unique_ptr<test::AppModelParts> parts_;
    FakePassagePlayer audio_;
    FakeClipboard clipboard_;
    FakeMeetingOpener opener_;
    FakeProjectHistoryWindow history_;
    std::unique_ptr<PersonPage> page_;
    std::unique_ptr<PeopleFacade> face_;
    UUID meeting_;
    // Qt Test runs all the test functions on one object, so the fakes live on from test to test.
    // Identifiers put in here would carry over if cleanup() did not clear them.
    FakeDemoMeetings demo_;

private slots:
    // Qt Test calls this before each test function and does not run that function when a check in
    // here fails.
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        meeting_ = parts_->newMeeting();
        // A title that is not a device default is shown as it stands, which lets
        // addsLinksAndRemovesAPerson() compare the linker's label with the plain text.
        parts_->change(meeting_, [](Meeting& m) { m.title = "Launch review"; });
        MeetingStore& store = *parts_->store;
        page_ = std::make_unique<PersonPage>(PersonPage::Services{.loop = parts_->loop,
                                                                  .workers = parts_->services.workers,
                                                                  .files = parts_->services.files,
                                                                  .store = store,
                                                                  .people = parts_->model->people(),
                                                                  .demos = demo_,
                                                                  .opener = opener_,
                                                                  .audio = audio_,
                                                                  .clipboard = clipboard_,
                                                                  .history = history_});
        // The page has to exist by now, since the facade is handed *page_. It gets the same store,
        // people and demo list as the page, so both answer from the same data.
        face_ = std::make_unique<PeopleFacade>(PeopleFacade::Services{
            .store = store,
            .people = parts_->model->people(),
            .page = *page_,
            .demos = demo_,
            .locale = "en_US",
            .displayTitle = [](const Meeting& meeting) { return RecordingTitlePresentation::displayTitle(meeting); }});
    }
    // Releases in the reverse of the building order: the facade was given the page, and the page
    // was given the store, people and loop that belong to the parts.
    void cleanup() {
        face_.reset();
        page_.reset();
        parts_.reset();
        demo_.ids.clear();
    }

    // A recorder's meeting that still has its device's default title is shown by the device and
    // its start time, in the conversations editor and on the person's page, as the library shows it.
    void showsConversationsByTheirDisplayTitles() {
        const UUID watch = parts_->newMeeting();
        // The capture origin matters as much as the title: together they make this an untouched
        // device recording whose label is worked out from the device's name.
        parts_->change(watch, [](Meeting& m) {
            m.title = "Watch recording";
            m.recorderCapture =
                RecorderCaptureOrigin{UUID::random(), "ab", "watch", "Watch", std::nullopt, std::nullopt};
        });
        // The expected label comes from the presentation code and not from a literal, because it
        // contains a start time that differs from run to run.
        const QString shown =
            QString::fromStdString(RecordingTitlePresentation::displayTitle(*parts_->store->meeting(watch)));
        // Makes sure the derived form is in use. The raw title "Watch recording" would fail this
        // prefix, so the comparisons below cannot pass merely because both sides fell back to the
        // stored title.
        QVERIFY(shown.startsWith(QStringLiteral("Watch \u00B7 ")));
        ContinuityPerson ana{
            .id = UUID::random(), .name = "Ana Souza", .aliases = {}, .notes = {}, .conversations = {}};
        ana.conversations = {ContinuityPerson::Conversation(watch)};
        // Saves straight to the people store, past the editor, so nothing is selected yet and the
        // test has to set the selection itself.
        QVERIFY(parts_->model->people().save(ana, std::nullopt));
        face_->setSelectedID(QString::fromStdString(ana.id.text()));
        settle();
        QCOMPARE(page().conversations.size(), 1);
        QCOMPARE(page().conversations[0].title, shown);
        face_->linkConversations();
        // Checked before row 0 is read, since indexing an empty list is not allowed. The store
        // holds "Launch review" too, so row 0 also shows that the linked meeting is the one listed
        // first.
        QVERIFY(!face_->linkerRows().isEmpty());
        QCOMPARE(face_->linkerRows()[0].label, shown);
    }

    // The list counts the library's own conversations, the demo left out, and its empty state
    // follows the profiles and the search, not the meetings.
    void listsWithoutTheDemoAndSaysWhenNothingMatches() {
        const UUID demo = parts_->newMeeting();
        demo_.ids = {demo};
        ContinuityPerson ana{
            .id = UUID::random(), .name = "Ana Souza", .aliases = {"Nana"}, .notes = {}, .conversations = {}};
        // Three links, of which one counts: meeting_ is in the library, the second is listed as a
        // demo, and the random identifier belongs to no stored meeting. Hence "1 linked
        // conversation" below.
        ana.conversations = {ContinuityPerson::Conversation(meeting_), ContinuityPerson::Conversation(demo),
                             ContinuityPerson::Conversation(UUID::random())};
        QVERIFY(parts_->model->people().save(ana, std::nullopt));
        QCOMPARE(face_->rows().size(), 1);
        QCOMPARE(face_->rows()[0].caption, QStringLiteral("1 linked conversation"));
        QVERIFY(face_->emptyNote().isEmpty());
        QVERIFY(!face_->showsAddFirst());

        // "nana" finds the alias "Nana" and "SOUZA" finds the name, so the search covers both and
        // ignores case; "zz" matches neither and leaves no rows.
        const struct {
            const char* search;
            int rows;
            QString emptyNote;
        } cases[] = {{"nana", 1, {}}, {"SOUZA", 1, {}}, {"zz", 0, QStringLiteral("No matching people")}};
        for (const auto& c : cases) {
            face_->setSearch(QString::fromUtf8(c.search));
            QCOMPARE(face_->rows().size(), c.rows);
            QCOMPARE(face_->emptyNote(), c.emptyNote);
            // Stays false even for "zz", where the list is empty: a profile still exists, and the
            // invitation to add a first person depends on that and not on the rows shown.
            QVERIFY2(!face_->showsAddFirst(), c.search);
        }
    }

    void addsLinksAndRemovesAPerson() {
        // Attached before the first action, as a spy records only what is emitted after it is
        // made.
        QSignalSpy changed(face_.get(), &PeopleFacade::changed);
        QVERIFY(face_->rows().isEmpty());
        QCOMPARE(face_->emptyNote(),
                 QStringLiteral("Start with a client, colleague, or relative you talk with regularly."));
        QVERIFY(face_->showsAddFirst());
        QVERIFY(!face_->pageShown());
        QCOMPARE(face_->page(), PersonPageValue{});

        face_->addPerson();
        QVERIFY(face_->editorOpen());
        QCOMPARE(face_->editorTitle(), QStringLiteral("Add a person"));
        QVERIFY(!face_->canSavePerson());
        // The spaces around the name are deliberate: saving must trim them, so that the page shows
        // "Ana Souza".
        face_->setEditorName(QStringLiteral("  Ana Souza "));
        QVERIFY(face_->canSavePerson());
        face_->savePerson();
        QVERIFY(!face_->editorOpen());
        QCOMPARE(face_->rows().size(), 1);
        QVERIFY(face_->pageShown());
        // Saving selects the new person without a call to setSelectedID(), which is why the page
        // is already shown.
        QCOMPARE(face_->selectedID(), face_->rows()[0].id);
        QCOMPARE(page().name, QStringLiteral("Ana Souza"));
        QCOMPARE(page().countLine, QStringLiteral("0 linked conversations"));
        QCOMPARE(page().sections.size(), 3);
        QCOMPARE(page().sections[1].key, QStringLiteral("pending"));
        QCOMPARE(page().sections[1].title, QStringLiteral("Pending work"));

        face_->linkConversations();
        QVERIFY(face_->linkerOpen());
        // The linker opens with its filter on, and the only meeting is neither linked nor
        // suggested, so the list is empty although the library is not.
        QCOMPARE(face_->linkerEmpty(),
                 QStringLiteral("No matches. Turn off Suggestions and linked to choose any conversation."));
        face_->setOnlySuggestions(false);
        QCOMPARE(face_->linkerRows().size(), 1);
        QCOMPARE(face_->linkerRows()[0].label, QStringLiteral("Launch review"));
        QCOMPARE(face_->linkerRows()[0].kind, QStringLiteral("meeting"));
        face_->setMeetingLinked(QString::fromStdString(meeting_.text()), true);
        // The footer counts the choice as soon as it is ticked, before saveLinks() closes the
        // editor and the page is read again.
        QCOMPARE(face_->linkerFooter(), QStringLiteral("1 linked conversation"));
        face_->saveLinks();
        QVERIFY(!face_->linkerOpen());
        // The page's latest date and conversations are read only after queued work has run.
        settle();
        // Only the start is compared, because the text after "Latest" depends on when the meeting
        // was made.
        QVERIFY(page().countLine.startsWith(QStringLiteral("1 linked conversation \u00B7 Latest ")));
        QCOMPARE(page().conversations.size(), 1);
        QCOMPARE(face_->rows()[0].caption, QStringLiteral("1 linked conversation"));

        face_->askToRemove();
        QVERIFY(face_->removeOpen());
        // Removal shows at once: the selection and the rows are checked with no settle() in
        // between.
        face_->confirmRemove();
        QVERIFY(!face_->removeOpen());
        QVERIFY(face_->selectedID().isEmpty());
        QVERIFY(face_->rows().isEmpty());
        QVERIFY(changed.count() > 0);
    }
};

NOLT_QT_TEST(PeopleFacadeTests)

#include "PeopleFacadeTests.moc"
