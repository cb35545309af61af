// The detail pane's facades over the real store and app model: the passage list under
// QAbstractItemModelTester as find and the speaker filter narrow it, one queued refresh for
// many changes, the passage model pointing at the shown list's passages rather than copying them,
// typing notes leaving the passage list alone, the materials and their
// thumbnails, the material details editor opened through the window's state, the full text in
// the sides' names (built behind the passages only when read), and the header's folder, tag and template menus.
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/detail/qt/AttachmentDetailsFacade.h"
#include "app/detail/qt/AttachmentThumbnailFacade.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/detail/qt/MeetingDetailFacade.h"
#include "app/speakers/qt/SpeakerTagValue.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/transcript/TranscriptSearch.h"
#include "support/app/qt/DetailFacadeParts.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class MeetingDetailFacadeTests : public QObject {
    Q_OBJECT

private:
    // A ready meeting with a transcribed microphone recording and these passages.
    UUID meeting(const std::vector<std::string>& texts) {
        // The order matters: the recording needs the meeting's identifier, and the passages need
        // the recording they belong to.
        const UUID id = built_.parts->newMeeting();
        const AudioArtifact part = built_.parts->addRecording(id, AudioArtifact::Source::microphone, 0.2f);
        built_.parts->change(id, [](Meeting& meeting) {
            meeting.title = "Design review";
            meeting.state = Meeting::State::ready;
        });
        built_.detail->addPassages(id, part, texts);
        // Its files known before it shows, as for a meeting shown before.
        built_.parts->lookAtFiles(id);
        // Setting up queues refreshes of its own. They are run off here so that a spy made later
        // by a test does not count them.
        settle();
        return id;
    }

    // Runs the app model's loop and Qt's queued calls until both are quiet.
    void settle() {
        // Work on one loop can queue work on the other, so the two take turns. The number of
        // rounds is fixed, which keeps a refresh that queues itself again from hanging the test.
        for (int round = 0; round < 5; ++round) {
            built_.parts->loop.runUntilIdle();
            QCoreApplication::processEvents();
        }
    }

    // Looked up on each call rather than kept, because init opens the parts anew for every test.
    MeetingDetailFacade& detail() { return *built_.facades->meetingDetail(); }

    // Reads the rows through the model's role, as a view does, so the tests compare what would be
    // shown and in which order.
    QStringList passageTexts() {
        QStringList texts;
        PassageListModel& passages = *detail().passages();
        for (int row = 0; row < passages.rowCount(); ++row) {
            texts << passages.data(passages.index(row), PassageListModel::textRole).toString();
        }
        return texts;
    }

    // One object for all the tests, opened by init and closed by cleanup around each of them.
    test::DetailFacadeParts built_;

private slots:
    // When this check fails, Qt Test skips the test function, so no test runs on parts that did
    // not open.
    void init() { QVERIFY(built_.open()); }

    void cleanup() { built_.close(); }

    void findAndTheSpeakerFilterNarrowThePassages() {
        const UUID id = meeting({"Welcome, everyone.", "We ship on Friday.", "Friday works for me."});
        // The tester stays attached for the whole test and checks the model's signals and indexes
        // at every change. In this mode a broken rule fails the test instead of only being logged.
        QAbstractItemModelTester tester(detail().passages(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        detail().setMeetingID(QString::fromStdString(id.text()));
        QVERIFY(detail().exists());
        QCOMPARE(passageTexts(), QStringList({"Welcome, everyone.", "We ship on Friday.", "Friday works for me."}));
        // The passages belong to a microphone recording, which is the person's own side, hence
        // this tag.
        QCOMPARE(detail()
                     .passages()
                     ->data(detail().passages()->index(0), PassageListModel::tagRole)
                     .value<SpeakerTagValue>()
                     .text,
                 QStringLiteral("You"));

        // The query is in lower case and the passages say "Friday", so this also covers matching
        // without regard to case. The query reads back at once, while the rows follow after the
        // loops have run.
        detail().setTranscriptQuery(QStringLiteral("friday"));
        QCOMPARE(detail().transcriptQuery(), QStringLiteral("friday"));
        settle();
        QCOMPARE(passageTexts(), QStringList({"We ship on Friday.", "Friday works for me."}));

        // Find is cleared first, so that the speaker filter is then seen on its own.
        detail().setTranscriptQuery(QString());
        settle();
        // The filter takes a speaker's identifier and not the name shown. The roster is worked out
        // from the stored meeting to get it.
        const std::vector<SpeakerRoster::Speaker> speakers =
            MeetingSpeakers::speakerRoster(*built_.parts->store->meeting(id), std::nullopt).speakers();
        QCOMPARE(speakers.size(), 1U);
        const QString you = QString::fromStdString(speakers.front().id);
        detail().setSpeakerFilter(you);
        settle();
        // All three passages have the same speaker, so the filter removes no row. That it is in
        // force shows only in the label checked next.
        QCOMPARE(passageTexts().size(), 3);
        // The two escapes are Unicode's isolate marks around the name. They keep a name written
        // from right to left from reordering the words around it.
        QCOMPARE(detail().transcript().filter, QStringLiteral("Showing \u2068You\u2069"));
        detail().showAllSpeakers();
        settle();
        // An empty string stands for no filter, so the property never needs a null value.
        QCOMPARE(detail().speakerFilter(), QString());
        QVERIFY(!detail().transcript().hasFilter);
    }

    void manyChangesInOneTurnRefreshOnce() {
        const UUID id = meeting({"Welcome, everyone."});
        detail().setMeetingID(QString::fromStdString(id.text()));
        // The spies are made after the meeting is set, so signals sent within that call are not
        // counted.
        QSignalSpy refreshed(&detail(), &MeetingDetailFacade::refreshed);
        QSignalSpy header(&detail(), &MeetingDetailFacade::headerChanged);
        for (const char* title : {"One", "Two", "Three"}) {
            built_.parts->change(id, [&](Meeting& meeting) { meeting.title = title; });
        }
        // Only the app model's loop runs here. The three changes have reached the facade, but its
        // refresh waits in Qt's queue, so the count is still 0; processing Qt's events then
        // delivers a single one.
        built_.parts->loop.runUntilIdle();
        QCOMPARE(refreshed.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(header.count(), 1);
        // The refresh reads the meeting when it runs and not when it was queued, so the last title
        // is the one shown.
        QCOMPARE(detail().header().title, QStringLiteral("Three"));
    }

    void thePassageModelPointsAtTheShownListsPassages() {
        Meeting meeting;
        for (const char* text : {"Welcome, everyone.", "We ship on Friday."}) {
            TranscriptSegment passage;
            passage.text = text;
            meeting.transcriptSegments.push_back(passage);
        }
        // Both lists share one roster, so the text of the second passage is the only difference
        // between them.
        const auto roster =
            std::make_shared<const SpeakerRoster>(MeetingSpeakers::speakerRoster(meeting, std::nullopt));
        // Each call copies the meeting into the list's own source. Changing the text below
        // therefore leaves the first list as it was.
        const auto listOf = [&](const Meeting& listed) {
            const auto held = std::make_shared<const Meeting>(listed);
            return std::make_shared<const PassageList>(
                PassageList::of(std::make_shared<const std::vector<TranscriptHit>>(TranscriptSearch::hits(*held, "")),
                                {.meeting = held, .roster = roster}, "", std::nullopt));
        };
        PassageListModel passages;
        QAbstractItemModelTester tester(&passages, QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::shared_ptr<const PassageList> first = listOf(meeting);
        // A weak pointer observes the first list without keeping it alive, which lets the test see
        // when the last owner lets go.
        const std::weak_ptr<const PassageList> before = first;
        passages.assign(first);
        // A row is a pair of list address and index. Equal addresses prove that the model refers
        // to the passage instead of holding a copy.
        QCOMPARE(passages.list()[1].list, first.get());
        QCOMPARE(passages.list()[1].index, std::size_t(1));
        // The passage keeps its identifier, so the model can recognise the row as the same one
        // with new text.
        meeting.transcriptSegments[1].text = "We ship on Monday.";
        const std::shared_ptr<const PassageList> second = listOf(meeting);
        // The test gives up its own reference before the second assign, so that only the model can
        // still hold the first list.
        first.reset();
        QSignalSpy changed(&passages, &QAbstractItemModel::dataChanged);
        passages.assign(second);
        // One signal covering rows 1 to 1: row 0 has the same content, and a view need not draw it
        // again.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 1);
        // The row left as it was no longer keeps the list shown before.
        QVERIFY(before.expired());
        // Row 0 was announced as unchanged, yet it has to be pointed at the new list as well.
        // Otherwise it would keep the old list alive or refer to one that is gone.
        QCOMPARE(passages.list()[0].list, second.get());
        QCOMPARE(passages.data(passages.index(1), PassageListModel::textRole).toString(),
                 QStringLiteral("We ship on Monday."));
        QCOMPARE(passages.passage(QString::fromStdString(meeting.transcriptSegments[1].id.text()))->text,
                 "We ship on Monday.");
        // No list is a valid state and gives an empty model.
        passages.assign(nullptr);
        QCOMPARE(passages.rowCount(), 0);
    }

    void typingNotesLeavesThePassageListAlone() {
        const UUID id = meeting({"Welcome, everyone.", "We ship on Friday."});
        detail().setMeetingID(QString::fromStdString(id.text()));
        QSignalSpy reset(detail().passages(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(detail().passages(), &QAbstractItemModel::dataChanged);
        QSignalSpy transcript(&detail(), &MeetingDetailFacade::transcriptChanged);
        QSignalSpy texts(&detail(), &MeetingDetailFacade::textsChanged);
        detail().setNotesText(QStringLiteral("Budget"));
        settle();
        QCOMPARE(detail().roughNotes(), QStringLiteral("Budget"));
        // This shows that the typing did reach the facade. Without it, the zeros below would also
        // pass if nothing had happened at all.
        QVERIFY(texts.count() >= 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(transcript.count(), 0);
    }

    void pinningAPassageQuotesItAndMarksItsRow() {
        const UUID id = meeting({"Welcome, everyone.", "We ship on Friday."});
        detail().setMeetingID(QString::fromStdString(id.text()));
        PassageListModel& passages = *detail().passages();
        QAbstractItemModelTester tester(&passages, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Pinning goes by the passage's identifier, not its row, as rows move when the list is
        // narrowed. rowOf is the way back from identifier to row.
        const QString second = passages.data(passages.index(1), PassageListModel::passageIDRole).toString();
        QCOMPARE(passages.rowOf(second), 1);
        detail().pin(second);
        settle();
        // The second passage starts at 4 seconds, hence 00:04. The quote is looked for within the
        // notes, so other text around it does not matter.
        QVERIFY(detail().roughNotes().contains(QStringLiteral("> [You 00:04] We ship on Friday.")));
        // The mark must be on row 1 alone; row 0 is checked too, since marking every row would
        // otherwise pass.
        QCOMPARE(passages.data(passages.index(1), PassageListModel::pinnedRole).toBool(), true);
        QCOMPARE(passages.data(passages.index(0), PassageListModel::pinnedRole).toBool(), false);
        QCOMPARE(detail().pinned()->rowCount(), 1);
    }

    void theFullTextNamesTheSidesAndIsStoredUnderTheTracksLabels() {
        const UUID id = meeting({"Welcome, everyone.", "We ship on Friday."});
        // The stored text names the tracks, Mic and System audio, while the pane shows You and
        // Them in their place.
        const std::string generated = "[00:00 Mic] Welcome, everyone.\n[00:04 System audio] We ship on Friday.";
        built_.parts->change(id, [&](Meeting& meeting) { meeting.generatedTranscript = generated; });
        detail().setMeetingID(QString::fromStdString(id.text()));
        settle();
        const QString shown = QStringLiteral("[00:00 You] Welcome, everyone.\n[00:04 Them] We ship on Friday.");
        QCOMPARE(detail().fullTranscript(), shown);
        // The added line uses the shown name, as a person typing in the pane would.
        const QString typed = shown + QStringLiteral("\n[00:08 Them] Friday works.");
        detail().setTranscriptText(typed);
        settle();
        QCOMPARE(detail().fullTranscript(), typed);
        // On the way to the store the names are turned back: "[00:08 Them]" becomes "[00:08 System
        // audio]", and the two lines left untouched come out exactly as generated.
        QCOMPARE(built_.parts->store->meeting(id)->transcript(), generated + "\n[00:08 System audio] Friday works.");
    }

    void behindThePassagesTheFullTextIsBuiltOnlyWhenRead() {
        const UUID id = meeting({"Welcome, everyone.", "We ship on Friday."});
        detail().setMeetingID(QString::fromStdString(id.text()));
        settle();
        QSignalSpy texts(&detail(), &MeetingDetailFacade::textsChanged);
        built_.parts->change(id,
                             [](Meeting& meeting) { meeting.generatedTranscript = "[00:00 Mic] Welcome, everyone."; });
        settle();
        // The passages are in front, so the change of the full text is not announced.
        QCOMPARE(texts.count(), 0);
        // Reading it still gives the new text, so a caller that asks without a signal does not get
        // an old one.
        QCOMPARE(detail().fullTranscript(), QStringLiteral("[00:00 You] Welcome, everyone."));
        // Brings the full text to the front; from here on its changes are announced.
        detail().toggleRawTranscript();
        settle();
        QCOMPARE(detail().fullTranscript(), QStringLiteral("[00:00 You] Welcome, everyone."));
        built_.parts->change(id, [](Meeting& meeting) { meeting.generatedTranscript = "[00:04 Mic] Friday."; });
        settle();
        // The spy has counted since before the first change, so the reads, the toggle and both
        // changes together sent one signal, and that one came with the full text in front.
        QCOMPARE(texts.count(), 1);
        QCOMPARE(detail().fullTranscript(), QStringLiteral("[00:04 You] Friday."));
    }

    void aGoneMeetingShowsNothing() {
        // A well-formed identifier that the store does not know. The text further down is no
        // identifier at all, and both must end in the same empty pane.
        detail().setMeetingID(QString::fromStdString(UUID::random().text()));
        QVERIFY(!detail().exists());
        QCOMPARE(detail().passages()->rowCount(), 0);
        detail().setMeetingID(QStringLiteral("not an identifier"));
        QVERIFY(!detail().exists());
    }

    void materialsCarryTheirThumbnailsAndOpenTheirEditor() {
        const UUID id = meeting({"Here is the whiteboard."});
        const Meeting& stored = *built_.parts->store->meeting(id);
        MeetingAttachment image;
        image.displayName = "Whiteboard.png";
        image.relativePath = "attachments/whiteboard.png";
        // The store decides where an attachment's relative path lies for this meeting, so the test
        // asks it instead of building the path itself.
        const std::filesystem::path file = *built_.parts->store->repository().attachmentURL(stored, image);
        // QImage::save does not create folders, so the parent has to exist first.
        std::filesystem::create_directories(file.parent_path());
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(QString::fromStdString(file.string()), "PNG"));
        // Taken from the file just written, so that the recorded size agrees with the one on disk.
        image.byteCount = static_cast<std::int64_t>(std::filesystem::file_size(file));
        built_.parts->change(id, [&](Meeting& meeting) { meeting.attachments = {image}; });
        detail().setMeetingID(QString::fromStdString(id.text()));
        // The helper looked at the files before this attachment existed. A second look is needed
        // before the row can report that its file is there.
        QVERIFY(built_.parts->lookAtFiles(id));
        settle();

        MaterialListModel& materials = *detail().materials();
        QAbstractItemModelTester tester(&materials, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(materials.rowCount(), 1);
        QCOMPARE(materials.data(materials.index(0), MaterialListModel::nameRole).toString(),
                 QStringLiteral("Whiteboard.png"));
        QVERIFY(materials.data(materials.index(0), MaterialListModel::fileExistsRole).toBool());
        // The row carries only the address of the image file. That address is the key under which
        // the thumbnail facade is asked for the picture.
        const QUrl url = materials.data(materials.index(0), MaterialListModel::thumbnailRole).toUrl();
        QVERIFY(url.isLocalFile());
        const QString thumbnail = url.toString();

        AttachmentThumbnailFacade& thumbnails = *built_.facades->thumbnails();
        QSignalSpy revised(&thumbnails, &AttachmentThumbnailFacade::revisionChanged);
        // Asking before a request gives an empty string and does not wait. The picture is made
        // after request, and revisionChanged tells when to ask again.
        QCOMPARE(thumbnails.thumbnail(thumbnail), QString());
        thumbnails.request(thumbnail);
        // The app model's loop runs only when told to, so each try runs settle before it looks at
        // the count. Waiting on Qt's events alone would not move the work forward.
        QTRY_VERIFY_WITH_TIMEOUT((settle(), revised.count() > 0), 10000);
        QVERIFY(thumbnails.thumbnail(thumbnail).startsWith(QStringLiteral("data:image/png;base64,")));

        AttachmentDetailsFacade& editor = *built_.facades->attachmentDetails();
        QVERIFY(!editor.open());
        // This sets the window's state, and the editor opens in answer to it, which is why settle
        // has to run before the check.
        detail().editMaterial(materials.data(materials.index(0), MaterialListModel::materialIDRole).toString());
        settle();
        QVERIFY(editor.open());
        QCOMPARE(editor.displayName(), QStringLiteral("Whiteboard.png"));
        // Spaces around a caption are dropped on saving: "  The plan  " is stored as "The plan".
        editor.setCaption(QStringLiteral("  The plan  "));
        QVERIFY(editor.save());
        settle();
        QVERIFY(!editor.open());
        QCOMPARE(QString::fromStdString(built_.parts->store->meeting(id)->attachments[0].caption.value_or("")),
                 QStringLiteral("The plan"));
    }

    void theHeaderFilesTagsAndHidesTheTranscript() {
        const UUID id = built_.parts->newMeeting();
        const std::optional<MeetingFolder> design = built_.parts->store->createFolder("Design");
        QVERIFY(design);
        detail().setMeetingID(QString::fromStdString(id.text()));
        settle();
        QCOMPARE(detail().header().folder.accessibleName, QStringLiteral("Folder: Unfiled"));
        const QList<ActionEntry> items = detail().header().folder.items;
        // Three entries with one folder made: Design lies between two fixed ones, and a separator
        // sets off the last.
        QCOMPARE(items.size(), 3);
        // A folder's name is outside text, isolated in its entry.
        QCOMPARE(items[1].title, QStringLiteral(u"\u2068Design\u2069"));
        QVERIFY(items[2].separatorBefore);

        // The key is taken from the entry, as the menu does, so the test does not depend on how
        // keys are formed.
        detail().chooseFolder(items[1].key);
        settle();
        QVERIFY(built_.parts->store->meeting(id)->folderID.optional() == std::optional<UUID>(design->id));
        // The button's label is the bare name, without the isolate marks that the menu entry has.
        QCOMPARE(detail().header().folder.label, QStringLiteral("Design"));
        // This key files nothing; it opens the window's prompt for a new folder's name.
        detail().chooseFolder(QStringLiteral("newFolder"));
        QVERIFY(built_.window->folderPrompt.get());
        // A key that matches no entry, such as one from a menu drawn before its folder went, is
        // followed by a valid one. Only the state after both is checked.
        detail().chooseFolder(QStringLiteral("no such folder"));
        detail().chooseFolder(QStringLiteral("unfiled"));
        settle();
        QVERIFY(!built_.parts->store->meeting(id)->folderID.optional());

        QCOMPARE(detail().header().tags.placeholder, QStringLiteral("Add tag"));
        // A comma parts the tags, the space after it is dropped, and the case is kept as typed:
        // "Budget" and "design".
        detail().commitTags(QStringLiteral("Budget, design"));
        settle();
        QVERIFY(built_.parts->store->meeting(id)->tags() == (std::vector<std::string>{"Budget", "design"}));
        const QList<TagValue> tags = detail().header().tags.tags;
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags[0].removeAccessibleName, QStringLiteral("Remove tag Budget"));
        // With tags present the field's hint is the shorter one.
        QCOMPARE(detail().header().tags.placeholder, QStringLiteral("Add"));
        detail().removeTag(QStringLiteral("Budget"));
        settle();
        QVERIFY(built_.parts->store->meeting(id)->tags() == (std::vector<std::string>{"design"}));

        QVERIFY(detail().showTranscript());
        QCOMPARE(detail().header().transcriptToggle, QStringLiteral("Hide transcript"));
        // The pane's own state changes within the call, so its signal is counted without settle.
        // The header's label belongs to the queued refresh and is checked after it.
        QSignalSpy paneState(&detail(), &MeetingDetailFacade::paneStateChanged);
        detail().toggleTranscript();
        QCOMPARE(paneState.count(), 1);
        QVERIFY(!detail().showTranscript());
        settle();
        QCOMPARE(detail().header().transcriptToggle, QStringLiteral("Show transcript"));
    }

    void theTemplateMenuListsThePresetsThenTheirOwnWithAnUnlistedActiveOne() {
        const UUID id = built_.parts->newMeeting();
        detail().setMeetingID(QString::fromStdString(id.text()));
        settle();
        // Taken from the presets themselves, so that the counts below hold when one is added. The
        // cast gives the signed type in which QList counts.
        const qsizetype presets = static_cast<qsizetype>(MeetingTemplate::all().size());
        QList<ActionEntry> items = detail().header().templateItems;
        // One heading and the presets. The heading is an entry as well, but disabled, so it cannot
        // be chosen.
        QCOMPARE(items.size(), 1 + presets);
        QCOMPARE(items[0].title, QStringLiteral("Built-in"));
        QVERIFY(!items[0].enabled);
        QVERIFY(items[1].enabled);

        // The copy is given to this meeting only and is not in the settings, as with a template
        // that came from elsewhere or was deleted from the list.
        NoteTemplate mine = NoteTemplate::copying(MeetingTemplate::general);
        mine.title = "Weekly";
        built_.parts->change(id, [&](Meeting& meeting) { meeting.useTemplate(mine); });
        settle();
        items = detail().header().templateItems;
        // The heading, the presets, a second heading and the template in use. With n presets the
        // second heading is at 1 + n and "Weekly" at 2 + n.
        QCOMPARE(items.size(), 3 + presets);
        QCOMPARE(items[1 + presets].title, QStringLiteral("Yours"));
        QVERIFY(items[1 + presets].separatorBefore);
        QVERIFY(!items[1 + presets].enabled);
        // Not in the person's list: shown checked, and not to choose.
        QCOMPARE(items[2 + presets].title, QStringLiteral("Weekly"));
        QVERIFY(items[2 + presets].checked);
        QVERIFY(!items[2 + presets].enabled);

        // Now the same template is in the person's list too.
        built_.parts->settings([&](AppSettings& settings) { settings.synced.noteTemplates = {mine}; });
        settle();
        items = detail().header().templateItems;
        // The count stays the same: the entry is matched by its identifier and becomes one to
        // choose, rather than being listed twice.
        QCOMPARE(items.size(), 3 + presets);
        QCOMPARE(items.back().key, QString::fromStdString(mine.id.text()));
        QVERIFY(items.back().checked);
        QVERIFY(items.back().enabled);
    }

    void thePickerOfWhereTheCallPlayedUsesThePanesTexts() {
        const UUID id = built_.parts->newMeeting();
        detail().setMeetingID(QString::fromStdString(id.text()));
        settle();
        QCOMPARE(detail().transcript().captureModeTitle, QStringLiteral("Where did the call play?"));
        QCOMPARE(detail().transcript().captureModes, QStringList({"This computer", "Another device"}));
        QCOMPARE(detail().transcript().retryTitle, QStringLiteral("Retry transcription"));
        detail().setOtherDevice(true);
        settle();
        // The choice is held by the app model, and the facade reads it back from there, so both
        // places are checked.
        QVERIFY(built_.parts->model->setupCaptureMode.get() == MeetingCaptureMode::otherDevice);
        QVERIFY(detail().transcript().otherDevice);
    }

    void theReportMenuListsTheProblemsThenTheClipExportWhileItsAudioIsThere() {
        // The same entries are expected either way; the audio's presence changes only whether the
        // export can be chosen.
        for (const bool available : {true, false}) {
            const QList<ActionEntry> items = detail().reportItems(available);
            QVERIFY(items.size() > 1);
            // Stops one short of the end, as the last entry is the export. The keys before it are
            // the positions, "0", "1" and so on.
            for (qsizetype at = 0; at + 1 < items.size(); ++at) {
                QCOMPARE(items[at].key, QString::number(at));
                QVERIFY(!items[at].title.isEmpty());
                QVERIFY(items[at].enabled);
            }
            const ActionEntry& exportClip = items.back();
            QCOMPARE(exportClip.key, QStringLiteral("export"));
            QCOMPARE(exportClip.title, QStringLiteral("Export audio clip for report…"));
            // Without the audio the export stays in the menu but disabled.
            QCOMPARE(exportClip.enabled, available);
            QVERIFY(exportClip.separatorBefore);
        }
    }
};

NOLT_QT_TEST(MeetingDetailFacadeTests)

#include "MeetingDetailFacadeTests.moc"
