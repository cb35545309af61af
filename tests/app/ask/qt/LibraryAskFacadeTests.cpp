// The ask window's face over the real ask model and store: the writer's text is escaped and
// its only links are the citations of the parsed answer; its Markdown reads as formatted text
// (headings, strong emphasis, lists) and never as raw marks; a citation link opens its source
// and every other link is dropped; the result rows follow the searches under the model tester.
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <memory>

#include "app/ask/LibraryAskModel.h"
#include "app/ask/LibraryAskSource.h"
#include "app/ask/SavedActionsEditor.h"
#include "app/ask/qt/LibraryAskFacade.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeAnswerPlayback.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Answers with the test's reply, parsed against the prompt's sources.
struct RepliedWriter final : LibraryAnswerWriter {
    // Ignores the prompt's text and the model; just the number of sources decides which citations
    // in `reply` hold.
    Task<std::expected<LibraryAskAnswer, std::string>> write(LibraryAskPrompt::Built built, ModelChoice) override {
        co_return LibraryAskAnswer::parse(reply, built.sources);
    }
    // Holds markup to be escaped, a foreign link, [1], which matches a source, and [9], which
    // matches none.
    std::string reply = "<b>Friday</b> & <a href=\"https://x\">more</a> [1] [9]";
};

// Hands the face the test's ask model.
struct TestAskSource final : LibraryAskSource {
    explicit TestAskSource(std::unique_ptr<LibraryAskModel>& model) : model(model) {}
    LibraryAskModel& libraryAsk() override { return *model; }
    // Refers to the pointer, not the model: askSource_ is built while ask_ is still empty, and the
    // model init() puts there is looked up at each call.
    std::unique_ptr<LibraryAskModel>& model;
};

// Each test gets a fresh library with one meeting, a fresh ask model and a fresh face, wired
// together by init() and taken down by cleanup(). The test plays the rest of the app through the
// published values: asked_ and showing_ feed the face, and focus_ receives the passage that a
// citation link opens. Work runs on the app's own loop, whose time the tests must advance by hand
// while Qt's events are handled, so waits do both.
class LibraryAskFacadeTests : public QObject {
    Q_OBJECT

private:
    // Asks for the written answer and waits until it is drawn.
    void answer() {
        face_->requestWrittenAnswer();
        // The comma expression moves the app loop on by 0.05 at each poll. All three end states
        // stop the wait, so a failure shows at once instead of after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT((parts_->loop.advance(0.05),
                                  QStringList({"answered", "nothingToSend", "failed"}).contains(face_->writtenState())),
                                 10000);
        // State and message are joined so that a failure prints the reason; "answered" alone also
        // proves that the message is empty.
        QCOMPARE(face_->writtenState() + face_->writtenMessage(), QStringLiteral("answered"));
    }

    // The condition is never true, so each round runs the app loop for its full 0.02 and then Qt's
    // events. The rounds alternate because work finished on one side can queue more on the other.
    void settle() {
        for (int round = 0; round < 20; ++round) {
            parts_->loop.runUntil([] { return false; }, 0.02);
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<SavedActionsEditor> editor_;
    FakeAnswerPlayback audio_;
    std::unique_ptr<LibraryAskModel> ask_;
    TestAskSource askSource_{ask_};
    std::unique_ptr<LibraryAskFacade> face_;
    Published<std::optional<PassageFocus>> focus_;
    Published<bool> showing_{false};
    Published<std::string> asked_;
    UUID launch_;
    RepliedWriter writer_;

private slots:
    // Qt Test calls this before each test function. The notes and the writing model are in place
    // before the ask model is made, and the model before the face that reaches it through
    // askSource_.
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        launch_ = parts_->newMeeting();
        parts_->change(launch_, [](Meeting& m) { m.enhancedNotes = "## Decisions\n- The launch moves to Friday.\n"; });
        parts_->settings([](AppSettings& s) { s.device.writing = ModelChoice(AIProvider::ollama, "llama3.2"); });
        ask_ = std::make_unique<LibraryAskModel>(LibraryAskModel::Services{.loop = parts_->loop,
                                                                           .workers = parts_->services.workers,
                                                                           .store = *parts_->store,
                                                                           .files = parts_->services.files,
                                                                           .passageFocus = focus_,
                                                                           .writer = writer_,
                                                                           .audio = audio_,
                                                                           .engine = nullptr});
        editor_ = std::make_unique<SavedActionsEditor>(parts_->services.files, parts_->root);
        face_ = std::make_unique<LibraryAskFacade>(LibraryAskFacade::Sources{.model = askSource_,
                                                                             .editor = *editor_,
                                                                             .store = *parts_->store,
                                                                             .showing = showing_,
                                                                             .askedFromSearch = asked_,
                                                                             .playback = audio_});
        // The question is set before the window counts as showing, so it is already there when the
        // face is first shown.
        asked_.set("When is the launch?");
        showing_.set(true);
    }

    // Called after each test, also a failed one. The face goes before the model it uses, and
    // settle() lets outstanding work finish while the loop in parts_ still exists.
    void cleanup() {
        showing_.set(false);
        focus_.set(std::nullopt);
        face_.reset();
        ask_.reset();
        settle();
        parts_.reset();
    }

    void theSearchFieldsQuestionComesInAndTheRowsFollowTheSearches() {
        // Made before the first search has finished, so it checks the row changes of both
        // searches; a broken model signal fails the test.
        QAbstractItemModelTester tester(face_->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(face_->question(), QStringLiteral("When is the launch?"));
        QTRY_VERIFY_WITH_TIMEOUT((parts_->loop.advance(0.05), face_->resultsMode() == QStringLiteral("results")),
                                 10000);
        QVERIFY(face_->results()->rowCount() >= 3);
        // The word is in no meeting, so the rows of the first search must go away again.
        face_->setQuestion(QStringLiteral("zeppelin"));
        QTRY_VERIFY_WITH_TIMEOUT((parts_->loop.advance(0.05), face_->resultsMode() == QStringLiteral("empty")), 10000);
        QCOMPARE(face_->results()->rowCount(), 0);
    }

    void theAnswerIsEscapedAndOnlyItsCitationsAreLinks() {
        answer();
        // A failed check inside answer() returns from answer() alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed()) return;
        const QString html = face_->answerText();
        QVERIFY2(html.contains(QStringLiteral("&lt;b&gt;Friday&lt;/b&gt; &amp; &lt;a href=&quot;https://x&quot;&gt;")),
                 qPrintable(html));
        // The writer's own link was escaped to "&lt;a" and does not count, which leaves the one
        // made for [1].
        QCOMPARE(html.count(QStringLiteral("<a ")), 1);
        QVERIFY(html.contains(QStringLiteral("<a href=\"nolt-ask-source://1\">")));
        QVERIFY(html.contains(QStringLiteral("<s><font color=\"#7a7a7a\">[9]</font></s>")));
        QCOMPARE(face_->ignoredCitations(), QStringLiteral("Ignored 1 citation that match no source."));

        // Each differs from the valid link in one way: another scheme, capitals, a number below
        // the first source, one above the last, a word for the number, and missing slashes.
        for (const char* dropped : {"https://x", "NOLT-ASK-SOURCE://1", "nolt-ask-source://0", "nolt-ask-source://2",
                                    "nolt-ask-source://one", "nolt-ask-source:1"}) {
            face_->openLink(QString::fromLatin1(dropped));
            QVERIFY2(!focus_.get(), dropped);
        }
        // focus_ was still empty after the dropped links, so the value found now comes from this
        // one.
        face_->openLink(QStringLiteral("nolt-ask-source://1"));
        QVERIFY(focus_.get());
        QCOMPARE(focus_.get()->meetingID, launch_);
    }

    // Read back as the answer view reads it: a rich-text document.
    void theAnswersMarkdownReadsAsFormattedTextWithItsCitationsAsLinks() {
        // Set before answer(), since the writer reads it when asked. init() leaves writer_ alone,
        // so this reply also holds for a test run afterwards.
        writer_.reply =
            "## Summary\nThe launch moves to **Friday** [1].\n\n- Marketing is ready\n"
            "- Shown as typed: <img src=\"x.png\"> <a href=\"https://x\">more</a> [1] [7]\n";
        answer();
        if (QTest::currentTestFailed()) return;
        QTextDocument document;
        document.setHtml(face_->answerText());
        const QString plain = document.toPlainText();
        // List bullets are formatting and not part of the plain text, so "- Marketing" would
        // appear only if the list had not been recognised.
        for (const char* mark : {"##", "**", "- Marketing"})
            QVERIFY2(!plain.contains(QString::fromUtf8(mark)), qPrintable(plain));
        // Tags typed by the writer must survive as visible characters, neither dropped nor acted
        // on.
        QVERIFY2(plain.contains(QStringLiteral("<img src=\"x.png\"> <a href=\"https://x\">more</a>")),
                 qPrintable(plain));

        QStringList headings, listed, bold, links;
        int images = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) headings << block.text();
            if (block.textList()) listed << block.text();
            // A fragment is a run of text with one character format, so a bold word or a link
            // within a line comes out separately.
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat()) ++images;
                // Links are taken first and headings left out, since both may carry bold weight of
                // their own; `bold` then holds just the strong text of the body.
                if (format.isAnchor())
                    links << format.anchorHref();
                else if (format.fontWeight() >= QFont::Bold && block.blockFormat().headingLevel() == 0)
                    bold << fragment.fragment().text();
            }
        }
        QCOMPARE(headings, QStringList{QStringLiteral("Summary")});
        QCOMPARE(listed.size(), 2);
        QVERIFY2(listed.first().startsWith(QStringLiteral("Marketing is ready")), qPrintable(listed.join('|')));
        QCOMPARE(bold, QStringList{QStringLiteral("Friday")});
        QCOMPARE(links, QStringList({QStringLiteral("nolt-ask-source://1"), QStringLiteral("nolt-ask-source://1")}));
        QCOMPARE(images, 0);
        QVERIFY2(plain.contains(QStringLiteral("[7]")), qPrintable(plain));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its .moc file has to be included here too; Qt
// Test finds the private slots through the meta-object it defines.
NOLT_QT_TEST(LibraryAskFacadeTests)

#include "LibraryAskFacadeTests.moc"
