// The Settings window's draft over a real meeting store: each refusal of the save with its
// sentence (templates, vocabulary, a missing model id), what the save cleans up (trimmed ids and
// paths, clamped prices, a default template that names none), a write the file system refuses,
// the reload when the window is shown again, the copy-back of what other screens save while the
// window is open, and the starter browser's add action at the limit.
#include <gtest/gtest.h>

#include "app/settings/SettingsDraft.h"
#include "app/settings/SettingsSave.h"
#include "app/store/StoreFixture.h"

#include <cmath>
#include <limits>

namespace nolt {
namespace {

// Edits a SettingsDraft over a real store and checks what reaches the draft, the store and the
// disk. Edits stay in the draft until save(), which either stores a cleaned-up copy and sets
// `saved`, or sets an error sentence and leaves `saved` false. Changes run the other way as well:
// load() replaces the draft with the stored settings, and a change in the store flows into chosen
// fields of an open draft. The draft is built on the store, so tests that replace the store drop
// the draft first.
class SettingsDraftTest : public test::StoreFixture {
protected:
    void SetUp() override {
        open();
        // The draft starts from loaded settings here; the test about a loading library sets up the
        // opposite order itself.
        waitForLoad();
        draft = std::make_unique<SettingsDraft>(*store);
    }

    void editDraft(const std::function<void(AppSettings&)>& change) { draft->edit(change); }
    // A reference to the store's present settings, so a test that needs the earlier values has to
    // copy them before it saves.
    const AppSettings& stored() const { return store->settings().get(); }

    // Each call makes a new id, so two templates with the same title still count as different
    // ones.
    static NoteTemplate named(std::string title) {
        return NoteTemplate(UUID::random(), MeetingTemplate::general, std::move(title), "## Notes\n", "");
    }
    static constexpr int kMostTerms = static_cast<int>(SettingsSave::maximumVocabularyTerms);
    // One term per line: lines(2) gives "Term 0" and "Term 1", each ending in a line break.
    static std::string lines(int count) {
        std::string text;
        for (int at = 0; at < count; ++at) text += "Term " + std::to_string(at) + "\n";
        return text;
    }

    // Held by pointer so that a test can drop the draft before the store and build another one
    // later.
    std::unique_ptr<SettingsDraft> draft;
};

TEST_F(SettingsDraftTest, eachRefusalNamesItsReasonAndStoresNothing) {
    // The vocabulary has its own column because the draft keeps it as text beside the settings,
    // not inside them.
    struct Row {
        std::string what;
        std::function<void(AppSettings&)> change;
        std::string vocabulary;
        std::string sentence;
    };
    const std::vector<Row> rows{
        {"a template past the most kept",
         [](AppSettings& settings) {
             // The `<=` is deliberate: it adds one template more than the limit, T0 to T20 for a
             // limit of 20.
             for (std::size_t at = 0; at <= NoteTemplate::maximumCount; ++at)
                 settings.synced.noteTemplates.push_back(named("T" + std::to_string(at)));
         },
         "", NoteTemplate::limitsMessage()},
        {"a template without a name",
         [](AppSettings& settings) { settings.synced.noteTemplates.push_back(named("  ")); }, "",
         NoteTemplate::limitsMessage()},
        {"a vocabulary term past the most kept", [](AppSettings&) {}, lines(kMostTerms + 1),
         SettingsSave::vocabularyMessage()},
        {"an empty writing model", [](AppSettings& settings) { settings.device.writing.model = " \n"; }, "",
         std::string(SettingsSave::missingWritingModel)},
        {"an empty transcription model", [](AppSettings& settings) { settings.device.transcription.model = ""; }, "",
         std::string(SettingsSave::missingTranscriptionModel)},
        {"an empty comparison model", [](AppSettings& settings) { settings.device.comparison.model = "\t"; }, "",
         std::string(SettingsSave::missingComparisonModel)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Copied by value, since the comparison after the refused save needs the settings as they
        // were.
        const AppSettings before = stored();
        // A good save first, so that `saved` is true and the refusal has something to take back.
        draft->save();
        ASSERT_TRUE(draft->saved().get());
        editDraft(row.change);
        draft->setVocabularyText(row.vocabulary);
        draft->save();
        EXPECT_EQ(draft->saveError().get(), row.sentence);
        EXPECT_FALSE(draft->saved().get());
        EXPECT_EQ(stored(), before);
        draft->clearSaveError();
        // Throws the refused edits away; otherwise the next row's opening save would be refused
        // for this row's reason.
        draft->load();
    }
}

TEST_F(SettingsDraftTest, anEmptyModelNoLongerEndsTheSaveSilentlyUnderAnEarlierSaved) {
    draft->save();
    ASSERT_TRUE(draft->saved().get());
    // Spaces alone count as no model, because the id is trimmed before it is checked.
    editDraft([](AppSettings& settings) { settings.device.writing.model = "  "; });
    draft->save();
    EXPECT_FALSE(draft->saved().get());
    EXPECT_EQ(draft->saveError().get(), std::string(SettingsSave::missingWritingModel));
}

TEST_F(SettingsDraftTest, exactlyTheMostTermsSaveWithBlankLinesAndFoldedDuplicatesUncounted) {
    // The two extra terms become "Term 0" and "Term 1" again once trimmed and compared without
    // case, so the count stays at the limit. The spelling that came first is the one kept.
    draft->setVocabularyText(lines(kMostTerms) + "\n\n  term 0\nTERM 1\n");
    draft->save();
    EXPECT_EQ(draft->saveError().get(), std::nullopt);
    EXPECT_TRUE(draft->saved().get());
    ASSERT_EQ(stored().synced.vocabulary.size(), SettingsSave::maximumVocabularyTerms);
    EXPECT_EQ(stored().synced.vocabulary.front(), "Term 0");
}

TEST_F(SettingsDraftTest, theSaveTrimsIdsAndPathsClampsPricesAndClearsAMissingDefaultTemplate) {
    // Comparisons with NaN are false, so a clamp that only asks whether a price is below zero
    // would let it through. It has to be stored as 0.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    editDraft([&](AppSettings& settings) {
        settings.device.writing.model = "  gpt-4.1-mini\n";
        settings.device.transcription.model = " v3 ";
        settings.device.comparison.model = "\tclaude-opus-5 ";
        settings.device.claudeCLIPath = " /usr/local/bin/claude\n";
        settings.device.codexCLIPath = "  ";
        settings.device.writingPrice = {.inputPerMillion = -1, .outputPerMillion = notANumber};
        settings.device.comparisonPrice = {.inputPerMillion = -0.5, .outputPerMillion = 3.25};
        settings.device.transcriptionPrice.transcriptionPerMinute = -0.006;
        settings.synced.noteTemplates = {named("  Weekly  ")};
        // A fresh random id matches no template in the list, so the save has to clear it.
        settings.synced.defaultNoteTemplateID = UUID::random();
    });
    draft->save();
    ASSERT_TRUE(draft->saved().get());
    const DevicePreferences& device = stored().device;
    EXPECT_EQ(device.writing.model, "gpt-4.1-mini");
    EXPECT_EQ(device.transcription.model, "v3");
    EXPECT_EQ(device.comparison.model, "claude-opus-5");
    EXPECT_EQ(device.claudeCLIPath, "/usr/local/bin/claude");
    // A path of spaces becomes empty and is still saved, unlike an empty model id, which stops the
    // save.
    EXPECT_EQ(device.codexCLIPath, "");
    EXPECT_EQ(device.writingPrice.inputPerMillion, 0);
    EXPECT_EQ(device.writingPrice.outputPerMillion, 0);
    EXPECT_EQ(device.comparisonPrice.inputPerMillion, 0);
    // A valid price passes unchanged beside the clamped one: -0.5 becomes 0 and 3.25 stays.
    EXPECT_EQ(device.comparisonPrice.outputPerMillion, 3.25);
    EXPECT_EQ(device.transcriptionPrice.transcriptionPerMinute, 0);
    ASSERT_EQ(stored().synced.noteTemplates.size(), 1u);
    EXPECT_EQ(stored().synced.noteTemplates[0].title, "Weekly");
    EXPECT_EQ(stored().synced.defaultNoteTemplateID, std::nullopt);
}

// The counterpart to clearing a missing default: the id is kept because the saved list still holds
// that template.
TEST_F(SettingsDraftTest, aDefaultTemplateThatStillExistsIsKept) {
    const NoteTemplate kept = named("Kept");
    editDraft([&](AppSettings& settings) {
        settings.synced.noteTemplates = {kept};
        settings.synced.defaultNoteTemplateID = kept.id;
    });
    draft->save();
    EXPECT_EQ(stored().synced.defaultNoteTemplateID, kept.id);
}

TEST_F(SettingsDraftTest, aWriteTheFileSystemRefusesShowsTheStoresSentenceInsteadOfSaved) {
    draft->save();
    ASSERT_TRUE(draft->saved().get());
    editDraft([](AppSettings& settings) { settings.synced.yourName = "Ada"; });
    // Opening a file fails with a permission error from the first attempt on, until the faults are
    // cleared.
    files.failFrom(FileOperation::open, 1, EACCES);
    draft->save();
    files.clearFaults();
    EXPECT_FALSE(draft->saved().get());
    ASSERT_TRUE(draft->saveError().get());
    // Only the opening words are fixed here; the rest is compared with the store's own error, so
    // the window and the store say the same.
    EXPECT_TRUE(draft->saveError().get()->starts_with("Could not save settings: "));
    EXPECT_EQ(draft->saveError().get(), store->storageError().get());
    // Once the disk takes it again, the same draft saves.
    draft->clearSaveError();
    // Nothing is typed again: the failed save left the edit in the draft.
    draft->save();
    EXPECT_TRUE(draft->saved().get());
    // Reads the file itself, because the settings in memory would not prove that the write took
    // place.
    EXPECT_NE(test::readFile(root / "settings.json").find(R"("yourName":"Ada")"), std::string::npos);
}

TEST_F(SettingsDraftTest, showingTheWindowAgainDropsUnsavedEditsAndSaved) {
    draft->save();
    ASSERT_TRUE(draft->saved().get());
    editDraft([](AppSettings& settings) { settings.synced.yourName = "Unsaved"; });
    draft->setVocabularyText("Nolt\nPipeWire");
    // load() is what showing the window again does; it resets the settings, the vocabulary text
    // and `saved` together.
    draft->load();
    EXPECT_FALSE(draft->saved().get());
    EXPECT_EQ(draft->draft().get(), stored());
    EXPECT_EQ(draft->vocabularyText().get(), "");

    AppSettings settings = stored();
    settings.synced.vocabulary = {"Nolt", "PipeWire"};
    store->setSettings(settings);
    draft->load();
    // The stored list becomes one term per line, with no line break after the last.
    EXPECT_EQ(draft->vocabularyText().get(), "Nolt\nPipeWire");
}

TEST_F(SettingsDraftTest, whatOtherScreensSaveCopiesIntoTheDraftAndKeepsItsOtherEdits) {
    editDraft([](AppSettings& settings) {
        settings.synced.yourName = "Draft name";
        settings.device.comparison.model = "draft-comparison";
        settings.device.reduceMicEcho = true;
    });
    // Starts from the stored settings, which know nothing of the draft's edits, so copying them
    // over whole would lose the draft's name and echo choice.
    AppSettings chosen = stored();
    chosen.device.writing = ModelChoice(AIProvider::groq, "llama-3.3-70b-versatile");
    chosen.device.transcription = ModelChoice(AIProvider::openAI, "gpt-4o-mini-transcribe");
    chosen.device.storedLanguage = TranscriptionLanguage::code("de");
    chosen.device.writingPrice = {.inputPerMillion = 0.59, .outputPerMillion = 0.79};
    chosen.synced.monthlyBudgetUSD = 12;
    chosen.device.callDetection.enabled = false;
    // The stored comparison model differs from the draft's on purpose: this field is not copied,
    // so the draft's value must survive.
    chosen.device.comparison.model = "chooser-does-not-save-this";
    store->setSettings(chosen);

    // No load() in between: setting the store's settings is enough to update the open draft.
    const AppSettings& edited = draft->draft().get();
    EXPECT_EQ(edited.device.writing, chosen.device.writing);
    EXPECT_EQ(edited.device.transcription, chosen.device.transcription);
    EXPECT_EQ(edited.transcriptionLanguage(), TranscriptionLanguage::code("de"));
    EXPECT_EQ(edited.device.writingPrice, chosen.device.writingPrice);
    EXPECT_EQ(edited.synced.monthlyBudgetUSD, 12);
    EXPECT_FALSE(edited.device.callDetection.enabled);
    EXPECT_EQ(edited.synced.yourName, "Draft name");
    EXPECT_EQ(edited.device.comparison.model, "draft-comparison");
    EXPECT_TRUE(edited.device.reduceMicEcho);

    draft->save();
    EXPECT_EQ(stored().device.writing, chosen.device.writing);
    EXPECT_EQ(stored().synced.yourName, "Draft name");
}

// The window shown in the first moments after start, while the library still loads: once the
// load is in, the draft holds the stored settings under the person's edits, and saving it keeps
// every stored setting the person did not touch.
TEST_F(SettingsDraftTest, aDraftShownWhileTheLibraryLoadsTakesTheLoadedSettingsUnderItsEdits) {
    // The draft goes first because it was built on this store.
    draft.reset();
    store.reset();
    putStoredSettings();
    std::unique_ptr<test::HeldWorkers> held = startOpeningWithTheLoadHeld();
    // Makes sure the load is really held; had it finished, the edit below would not come before
    // it.
    ASSERT_TRUE(store->loading().get());
    draft = std::make_unique<SettingsDraft>(*store);
    editDraft([](AppSettings& settings) { settings.device.reduceMicEcho = true; });
    // Letting the workers go allows the load to finish while the draft already holds an edit.
    held.reset();
    waitForLoad();

    const AppSettings& shown = draft->draft().get();
    EXPECT_EQ(shown.synced.yourName, "Ada");
    EXPECT_EQ(shown.device.writing, ModelChoice(AIProvider::openAI, "gpt-4.1"));
    EXPECT_TRUE(shown.device.reduceMicEcho);
    // The vocabulary text has to be refilled by the load as well; left empty, it would wipe the
    // stored terms at the next save.
    EXPECT_EQ(draft->vocabularyText().get(), "Nolt\nPipeWire");

    draft->save();
    // Opening again after the save checks what was written, not what the old store still had in
    // memory.
    draft.reset();
    open();
    EXPECT_EQ(stored().synced.yourName, "Ada");
    EXPECT_EQ(stored().synced.vocabulary, (std::vector<std::string>{"Nolt", "PipeWire"}));
    EXPECT_TRUE(stored().device.reduceMicEcho);
}

TEST_F(SettingsDraftTest, addingATemplateStopsAtTheLimitAndHidesSaved) {
    editDraft([](AppSettings& settings) {
        // Nineteen templates, one below the limit, so that a single addition reaches it.
        for (int at = 0; at < 19; ++at) settings.synced.noteTemplates.push_back(named("T" + std::to_string(at)));
    });
    draft->save();
    ASSERT_TRUE(draft->saved().get());
    ASSERT_TRUE(draft->canAddTemplate());
    draft->addTemplate(named("Twentieth"));
    EXPECT_FALSE(draft->saved().get());
    EXPECT_EQ(draft->draft().get().synced.noteTemplates.size(), 20u);
    EXPECT_FALSE(draft->canAddTemplate());
    // At the limit the call adds nothing, even when made without asking canAddTemplate() first.
    draft->addTemplate(named("Twenty-first"));
    EXPECT_EQ(draft->draft().get().synced.noteTemplates.size(), 20u);
    // Adding is an edit like any other: the store keeps its nineteen until the next save.
    EXPECT_EQ(stored().synced.noteTemplates.size(), 19u);
}

}  // namespace
}  // namespace nolt
