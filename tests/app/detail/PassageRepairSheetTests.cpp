// The passage repair sheet over the real store and app model in a scratch library, on virtual
// time: a retry cuts a clip of the passage's recording (a fake cutter that writes a file after
// a second) and has it recognised by the model's AI service (answering from a script); an
// accept stores the revision, the term and the misheard phrase.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/pipeline/AppModelFixture.h"
#include "app/speech/PassageRepair.h"
#include "app/detail/PassageRepairSheet.h"
#include "core/async/Awaitables.h"
#include "support/app/FakePassagePlayer.h"

namespace nolt::test {
namespace {

// Stands in for the clip cutter, so that the tests can follow a repair from opening the sheet to
// the stored correction without cutting real audio. A retry passes the recording to this class,
// which notes the request, waits one virtual second and then writes a small file or fails. The
// file goes on to the scripted AI service, whose text becomes the candidate in the sheet's form.
// Accepting writes to the real store and clears the window's passage ID, which closes the sheet.
// Tests move the loop by hand, so they can act while a retry is still under way.
class RecordingClips final : public ClipExporter {
public:
    // The arguments of one cut as the sheet passed them, kept so a test can compare the range,
    // padding and paths with what it set.
    struct Cut {
        std::filesystem::path recording;
        double start, end, padding;
        std::filesystem::path destination;
    };
    std::string suggestedFileName(std::string_view title, double) const override { return std::string(title); }
    Task<std::expected<void, std::string>> exportClip(std::filesystem::path recording, double start, double end,
                                                      double padding, std::filesystem::path destination) override {
        // Noted before the wait, so a cut that later fails or whose sheet is closed still counts
        // as asked for.
        cuts.push_back({recording, start, end, padding, destination});
        // The pause holds the retry in its running state until a test advances the loop, which is
        // what makes a second press or a close during a retry testable.
        co_await sleepFor(1);
        if (failure) co_return std::unexpected(*failure);
        // A real file has to exist, or the checks that the sheet removes its clip would pass
        // without proving anything.
        writeFile(destination, "clip");
        co_return std::expected<void, std::string>();
    }
    std::vector<Cut> cuts;
    // When set, the cut ends with this sentence and writes no file. It stays set until a test
    // resets it.
    std::optional<std::string> failure;
};

class PassageRepairSheetTest : public AppModelFixture {
public:
    // Order matters here: the recording comes first because the passage refers to its ID, the
    // sheet is built before the passage ID is published so that it sees the opening, and the
    // meeting is selected before that because the sheet looks for the passage in the selected
    // meeting.
    void SetUp() override {
        AppModelFixture::SetUp();
        id = newMeeting();
        const AudioArtifact part = addRecording(id, Source::microphone, 0.2f);
        // A passage of 2.5 seconds, from 12.5 to 15, in which "Friday" was misheard as "fried ay".
        // The tests return to this copy, with its ID unchanged, to undo earlier edits.
        passage = TranscriptSegment{.audioArtifactID = part.id,
                                    .source = part.source,
                                    .startSeconds = 12.5,
                                    .endSeconds = 15,
                                    .text = "We ship on fried ay."};
        change(id, [&](Meeting& meeting) { meeting.transcriptSegments = {passage}; });
        // One term is present from the start, so tests can see it passed to recognition and see
        // whether new terms are added after it.
        settings([](AppSettings& s) { s.synced.vocabulary = {"Nolt"}; });
        std::filesystem::create_directories(temporary);
        sheet = std::make_unique<PassageRepairSheet>(PassageRepairSheet::Services{.loop = loop,
                                                                                  .store = *store,
                                                                                  .ai = model->ai(),
                                                                                  .clips = clips,
                                                                                  .files = services.files,
                                                                                  .repairSegmentID = window,
                                                                                  .temporaryFolder = temporary,
                                                                                  .model = *model,
                                                                                  .audio = audio,
                                                                                  .speechAnalyzer = analyzer});
        store->select(id);
        window.set(passage.id);
    }
    // Drops the sheet while the store, model and loop it was given references to still exist.
    void TearDown() override { sheet.reset(); }

    const PassageRepairSheet::Form& form() { return sheet->form.get(); }
    PassageRepairSheet::View view() { return sheet->view(dates); }
    const TranscriptSegment& stored() { return meeting(id).transcriptSegments.at(0); }
    // Retries and runs the retry to its end.
    void retry() {
        sheet->retry();
        // Two virtual seconds are more than the cutter's one, so the cut has ended by then;
        // running until idle lets recognition and cleanup finish.
        loop.advance(2);
        loop.runUntilIdle();
    }
    // Tells whether the sheet has left a file behind. The folder is made in SetUp and has to
    // exist, since is_empty throws on a missing path.
    bool clipsLeft() { return !std::filesystem::is_empty(temporary); }

    std::filesystem::path temporary = scratch / "tmp";
    // Plays the part of the window's repair request: a passage ID opens the sheet on it, and no
    // value closes it.
    Published<std::optional<UUID>> window;
    RecordingClips clips;
    FakePassagePlayer audio;
    // Starts as unavailable, so the built-in recognizer falls back to the on-device provider
    // unless a test sets another state.
    Published<SystemSpeechModelState> analyzer{SystemSpeechModelState::of(SystemSpeechModelState::Kind::unavailable)};
    // Locale and time zone are pinned so that dates in the view don't depend on the machine
    // running the tests.
    DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
    TranscriptSegment passage;
    UUID id;
    std::unique_ptr<PassageRepairSheet> sheet;
};

TEST_F(PassageRepairSheetTest, opensOnThePassageItsRangeAndTheMeetingsLanguage) {
    EXPECT_EQ(form().accepted, "We ship on fried ay.");
    EXPECT_EQ(form().rangeStart, 12.5);
    EXPECT_EQ(form().rangeEnd, 15);
    EXPECT_EQ(form().engine, PassageRepair::kCurrentEngine);
    EXPECT_EQ(form().language, model->transcriptionLanguage(id));
    const PassageRepairSheet::View shown = view();
    EXPECT_TRUE(shown.open);
    EXPECT_FALSE(shown.gone);
    EXPECT_EQ(shown.originalText, "We ship on fried ay.");
    EXPECT_EQ(shown.retryTitle, PassageRepairSheet::retryThis);
    EXPECT_TRUE(shown.retryEnabled);
    EXPECT_TRUE(shown.acceptEnabled);
    EXPECT_TRUE(shown.earlierLines.empty());
    EXPECT_FALSE(shown.editedTranscriptNote);

    sheet->play();
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].id, passage.id);
    // With the player reporting no saved audio for the passage there is nothing to cut or to play,
    // so both buttons go off.
    audio.saved = [](const TranscriptSegment&, const Meeting&) { return false; };
    EXPECT_FALSE(view().retryEnabled);
    EXPECT_FALSE(view().playEnabled);

    // Deleted while open: only the header and the sentence.
    change(id, [](Meeting& meeting) { meeting.transcriptSegments.clear(); });
    EXPECT_TRUE(view().gone);
    EXPECT_EQ(view().goneText, PassageRepair::kPassageGone);

    // Asked for while no meeting is selected: open, saying so, and "Done" puts it away.
    window.set(std::nullopt);
    // The request is cleared first, so that setting it again below counts as a new opening, this
    // time with no meeting to find the passage in.
    store->select(std::nullopt);
    window.set(passage.id);
    EXPECT_TRUE(view().open);
    EXPECT_TRUE(view().gone);
    sheet->close();
    EXPECT_FALSE(view().open);
}

TEST_F(PassageRepairSheetTest, aRetryRecognisesTheClipAndOffersItAsTheReplacement) {
    // The recognised text has spaces in front and a line break behind, and both must be gone from
    // the candidate and the accepted text.
    ai.transcriptionAnswers.push_back(TranscriptionResult{.text = "  We ship on Friday.\n", .timedSpans = {}});
    // A range inside the passage, 13 to 14 instead of 12.5 to 15, shows that the cut follows the
    // form and not the passage's own times.
    sheet->setRange(13, 14);
    sheet->retry();
    // Running without advancing takes the retry as far as the cutter's wait, so the form still
    // says it is running.
    loop.runUntilIdle();
    EXPECT_TRUE(form().running);
    EXPECT_EQ(view().retryTitle, PassageRepairSheet::retrying);
    EXPECT_FALSE(view().retryEnabled);
    sheet->retry();  // a second press while one runs starts nothing
    loop.advance(2);
    loop.runUntilIdle();

    // One cut, although retry was pressed twice.
    ASSERT_EQ(clips.cuts.size(), 1u);
    EXPECT_EQ(clips.cuts[0].start, 13);
    EXPECT_EQ(clips.cuts[0].end, 14);
    // The padding is passed on separately, so start and end remain exactly what the person
    // entered.
    EXPECT_EQ(clips.cuts[0].padding, PassageRepair::kClipPadding);
    EXPECT_EQ(clips.cuts[0].recording, *store->repository().audioURL(meeting(id), meeting(id).audio[0]));
    EXPECT_EQ(clips.cuts[0].destination.parent_path(), temporary);
    EXPECT_TRUE(clips.cuts[0].destination.filename().string().starts_with("nolt-passage-"));
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    // The recogniser must be given the clip that was just cut, not the whole recording.
    EXPECT_EQ(ai.transcriptions[0].file, clips.cuts[0].destination);
    EXPECT_EQ(ai.transcriptions[0].choice, store->settings().get().device.transcription);
    EXPECT_EQ(ai.transcriptions[0].vocabulary.at(0), "Nolt");
    EXPECT_FALSE(form().running);
    EXPECT_EQ(form().candidate, "We ship on Friday.");
    EXPECT_EQ(form().accepted, "We ship on Friday.");
    // The engine by the name a person reads (this store transcribes with PocketSphinx).
    EXPECT_EQ(form().candidateEngine, "On-device (PocketSphinx)");
    EXPECT_FALSE(form().error);
    EXPECT_FALSE(clipsLeft());
}

// Each case stops the retry at a different point: at the cut, in recognition, on text that is
// blank once trimmed, and on a passage edited while recognition ran. The outcome is the same in
// all four: a sentence in the form, no candidate, the person's own edit kept and the clip removed.
TEST_F(PassageRepairSheetTest, aRetryThatCannotRecogniseSaysWhyAndRemovesItsClip) {
    struct Case {
        const char* name;
        std::function<void(PassageRepairSheetTest&)> arrange;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"cut fails", [](PassageRepairSheetTest& t) { t.clips.failure = "Could not cut the clip."; },
         "Could not cut the clip."},
        {"recognition fails",
         [](PassageRepairSheetTest& t) {
             t.ai.transcriptionAnswers.push_back(std::unexpected(AIError::providerMessage("Engine said no.")));
         },
         AIError::providerMessage("Engine said no.").message()},
        {"no words",
         [](PassageRepairSheetTest& t) {
             t.ai.transcriptionAnswers.push_back(TranscriptionResult{.text = " \n", .timedSpans = {}});
         },
         std::string(PassageRepair::kNoWords)},
        {"changed meanwhile",
         [](PassageRepairSheetTest& t) {
             // The hook runs during transcription, after the retry has begun, so the passage
             // differs from the one the retry started with by the time the result arrives.
             t.ai.onTranscribe = [&t] {
                 t.change(t.id, [](Meeting& meeting) { meeting.transcriptSegments[0].text = "Edited elsewhere."; });
             };
         },
         std::string(PassageRepair::kChangedWhileRecognizing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so what one arranged has to be undone before the
        // next. A cutter failure left in place would stop the later cases before they reached
        // recognition.
        clips.failure.reset();
        ai.onTranscribe = {};
        change(id, [&](Meeting& meeting) { meeting.transcriptSegments = {passage}; });
        // Going through no passage makes this a new opening, so the form is filled from the
        // restored passage and the last case's error is gone.
        window.set(std::nullopt);
        window.set(passage.id);
        // An edit of the person's own is put in before the retry, because a failed retry must not
        // replace it.
        sheet->setAccepted("My own edit");
        c.arrange(*this);
        retry();
        EXPECT_EQ(form().error, c.error);
        EXPECT_FALSE(form().running);
        EXPECT_EQ(form().candidate, "");
        EXPECT_EQ(form().accepted, "My own edit");
        EXPECT_FALSE(clipsLeft());
    }
}

TEST_F(PassageRepairSheetTest, aRangeThatIsNoStretchOfAudioStartsNoRetry) {
    // An empty range, one that starts before the recording does, and one that ends before it
    // starts. All three are refused before a clip is cut.
    for (const auto& [start, end] : std::vector<std::pair<double, double>>{{3, 3}, {-1, 2}, {5, 4}}) {
        sheet->setRange(start, end);
        retry();
        EXPECT_EQ(form().error, std::string(PassageRepair::kInvalidRange));
        EXPECT_FALSE(form().running);
    }
    EXPECT_TRUE(clips.cuts.empty());
}

TEST_F(PassageRepairSheetTest, closingDuringARetryDropsItsResultButStillRemovesTheClip) {
    sheet->retry();
    // Takes the retry into the cutter's one-second wait, so the close below falls in the middle of
    // it.
    loop.runUntilIdle();
    sheet->close();
    EXPECT_FALSE(view().open);
    // Reopening on the same passage before the old retry ends is the hard case: the passage ID
    // matches again, yet the late result must not land in the new form. The clip must still be
    // removed, although nobody waits for it.
    window.set(passage.id);
    loop.advance(2);
    loop.runUntilIdle();
    EXPECT_EQ(form().candidate, "");
    EXPECT_EQ(form().accepted, passage.text);
    EXPECT_FALSE(form().running);
    EXPECT_FALSE(clipsLeft());
}

// The stored engine depends on where the final text came from. A retry accepted as it is gets the
// provider's name, a retry edited afterwards gets "manual after" and that name, and an edit
// without a retry gets "manual".
TEST_F(PassageRepairSheetTest, acceptingStoresTheCorrectionWithTheEngineThatMadeIt) {
    const std::string provider = "On-device (PocketSphinx)";
    struct Case {
        bool retried;
        std::optional<std::string> edit;
        std::string engine;
    };
    for (const Case& c : std::vector<Case>{{true, std::nullopt, provider},
                                           {true, "We ship on Friday!", "manual after " + provider},
                                           {false, "We ship on Friday?", "manual"}}) {
        SCOPED_TRACE(c.engine);
        // Puts back the misheard text and clears the revisions, so each case adds exactly one and
        // its previous text is the original.
        change(id, [&](Meeting& meeting) {
            meeting.transcriptSegments = {passage};
            meeting.passageRevisions.clear();
        });
        window.set(passage.id);
        if (c.retried) {
            ai.transcriptionAnswers.push_back(TranscriptionResult{.text = "We ship on Friday.", .timedSpans = {}});
            retry();
        }
        if (c.edit) sheet->setAccepted(*c.edit);
        // Read before accepting, since accept closes the sheet and the form may no longer hold the
        // text.
        const std::string accepted = form().accepted;
        ASSERT_TRUE(sheet->accept());
        EXPECT_EQ(stored().text, accepted);
        ASSERT_EQ(meeting(id).passageRevisions.size(), 1u);
        EXPECT_EQ(meeting(id).passageRevisions[0].engine, c.engine);
        EXPECT_EQ(meeting(id).passageRevisions[0].previousText, passage.text);
        // A successful accept closes the sheet by clearing the window's request, which is also why
        // setting the same ID works as a new opening in the next round.
        EXPECT_EQ(window.get(), std::nullopt);
    }
    // The earlier wording shows once the passage has revisions.
    window.set(passage.id);
    // The count is 1 and not 3 because every case cleared the revisions of the one before. What is
    // left is the manual edit of the last case.
    EXPECT_EQ(view().earlierTitle, "Earlier wording (1)");
    ASSERT_EQ(view().earlierLines.size(), 1u);
    EXPECT_TRUE(view().earlierLines[0].ends_with(" · manual: We ship on fried ay.")) << view().earlierLines[0];
}

TEST_F(PassageRepairSheetTest, aTermJoinsTheVocabularyOnceAndAMisheardPhraseBecomesACorrection) {
    sheet->setAccepted("We ship on Friday with Kubernetes.");
    // The spaces are trimmed before the term is stored, as the vocabulary below shows.
    sheet->setVocabularyTerm("  Kubernetes ");
    ASSERT_TRUE(sheet->accept());
    EXPECT_EQ(store->settings().get().synced.vocabulary, (std::vector<std::string>{"Nolt", "Kubernetes"}));

    // The same text again stores no revision, and a term differing only in case adds nothing.
    window.set(passage.id);
    // "Nolt" is already in the vocabulary and the comparison ignores case. Accepting still
    // succeeds, but adds neither a second spelling nor a revision.
    sheet->setVocabularyTerm("NOLT");
    ASSERT_TRUE(sheet->accept());
    EXPECT_EQ(meeting(id).passageRevisions.size(), 1u);
    EXPECT_EQ(store->settings().get().synced.vocabulary, (std::vector<std::string>{"Nolt", "Kubernetes"}));

    // A misheard phrase needs a term, and a correction from that phrase to the term.
    change(id, [&](Meeting& meeting) { meeting.transcriptSegments = {passage}; });
    window.set(passage.id);
    sheet->setAccepted("We ship on Friday.");
    sheet->setHeardAs("fried ay");
    // The phrase alone is refused because there is no term it could be corrected to.
    EXPECT_FALSE(sheet->accept());
    EXPECT_EQ(form().error, std::string(PassageRepair::kTeachBothForms));
    // "Monday" is a term but doesn't occur in the accepted text, where "fried ay" became "Friday".
    // The whole accept is refused: neither the passage text nor the term corrections change.
    sheet->setVocabularyTerm("Monday");
    EXPECT_FALSE(sheet->accept());
    EXPECT_EQ(stored().text, passage.text);
    EXPECT_TRUE(meeting(id).termCorrections.empty());

    // Now phrase and term match the change from "fried ay" to "Friday", so one accept stores the
    // text, the correction and the new vocabulary term.
    sheet->setVocabularyTerm("Friday");
    ASSERT_TRUE(sheet->accept());
    EXPECT_EQ(stored().text, "We ship on Friday.");
    ASSERT_EQ(meeting(id).termCorrections.size(), 1u);
    EXPECT_EQ(store->settings().get().synced.vocabulary.back(), "Friday");
}

TEST_F(PassageRepairSheetTest, aPassageChangedSinceOpeningIsNotOverwritten) {
    // The edit comes after the sheet opened in SetUp, so the stored text no longer equals the one
    // the sheet started from.
    change(id, [](Meeting& meeting) { meeting.transcriptSegments[0].text = "Edited elsewhere."; });
    sheet->setAccepted("We ship on Friday.");
    EXPECT_FALSE(sheet->accept());
    EXPECT_EQ(form().error, std::string(PassageRepair::kChangedBeforeAccept));
    EXPECT_EQ(stored().text, "Edited elsewhere.");
    // A refused accept leaves the sheet open, so the person keeps their text and can read the
    // reason.
    EXPECT_EQ(window.get(), passage.id);
}

TEST_F(PassageRepairSheetTest, opensInTheMeetingsOwnLanguageWhereItHasOne) {
    change(id, [](Meeting& meeting) { meeting.transcriptionLanguage = TranscriptionLanguage::code("de"); });
    // The language is taken when the sheet opens, and SetUp opened it before the meeting had one
    // of its own. It therefore has to be opened anew.
    window.set(std::nullopt);
    window.set(passage.id);
    EXPECT_EQ(form().language, TranscriptionLanguage::code("de"));
}

TEST_F(PassageRepairSheetTest, theBuiltInRecognizerRetriesWithTheSpeechAnalyzerUnlessTheSystemHasNone) {
    using Kind = SystemSpeechModelState::Kind;
    struct Case {
        Kind analyzer;
        AIProvider provider;
    };
    // Just the unavailable state sends the built-in choice to the on-device provider. An unknown
    // state is treated like a ready one and goes to the speech analyzer.
    for (const Case& c : std::vector<Case>{{Kind::unavailable, AIProvider::onDevice},
                                           {Kind::unknown, AIProvider::systemSpeechAnalyzer},
                                           {Kind::ready, AIProvider::systemSpeechAnalyzer}}) {
        SCOPED_TRACE(static_cast<int>(c.analyzer));
        analyzer.set(SystemSpeechModelState::of(c.analyzer));
        sheet->setEngine(std::string(PassageRepair::kBuiltIn));
        // One answer is queued for each round, since each retry makes one transcription request.
        ai.transcriptionAnswers.push_back(TranscriptionResult{.text = "We ship on Friday.", .timedSpans = {}});
        retry();
        ASSERT_FALSE(ai.transcriptions.empty());
        // Requests from earlier rounds stay in the list, so the last entry is the one this round
        // made.
        EXPECT_EQ(ai.transcriptions.back().choice, ModelChoice(c.provider, "auto"));
    }
}

}  // namespace
}  // namespace nolt::test
