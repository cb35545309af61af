// The Recording tab's rules: the engines offered for each engine a draft may hold, the model text
// each engine starts with, and which engines are priced per audio minute.
#include <gtest/gtest.h>

#include "app/settings/RecordingSettings.h"

namespace nolt {
namespace {

using P = AIProvider;

TEST(RecordingSettings, theEnginesOfferedShowTheDraftsEngineOncePocketSphinxIncluded) {
    struct Row {
        AIProvider current;
        std::vector<AIProvider> offered;
    };
    const std::vector<Row> rows{
        // The default: the system analyzer, which is PocketSphinx here, offered once.
        {P::systemSpeechAnalyzer, {P::systemSpeechAnalyzer, P::whisper, P::ollama, P::openAI, P::groq}},
        {P::onDevice, {P::onDevice, P::whisper, P::ollama, P::openAI, P::groq}},
        {P::whisper, {P::onDevice, P::whisper, P::ollama, P::openAI, P::groq}},
        // An engine that cannot transcribe stays visible first, so the picker shows the choice.
        {P::anthropic, {P::anthropic, P::onDevice, P::whisper, P::ollama, P::openAI, P::groq}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RecordingSettings::engines(row.current), row.offered) << row.current.id();
    }
    EXPECT_EQ(RecordingSettings::engineTitle(P::systemSpeechAnalyzer), "PocketSphinx (on this computer, built in)");
    EXPECT_EQ(RecordingSettings::engineTitle(P::onDevice), RecordingSettings::engineTitle(P::systemSpeechAnalyzer));
    EXPECT_EQ(RecordingSettings::engineTitle(P::groq), "Groq");
}

TEST(RecordingSettings, choosingAnEngineSetsItsModelAndForgetsTheTypedOne) {
    struct Row {
        AIProvider chosen;
        std::string model;
        bool priced;
    };
    const std::vector<Row> rows{
        {P::onDevice, "auto", false},
        {P::whisper, "v3", false},
        {P::ollama, "gemma4:e2b-it-qat", false},
        {P::openAI, "gpt-4o-mini-transcribe", true},
        {P::groq, "whisper-large-v3-turbo", true},
    };
    for (const Row& row : rows) {
        AppSettings draft;
        draft.device.transcription = ModelChoice(P::openAI, "my-own-model");
        RecordingSettings::chooseEngine(draft, row.chosen);
        EXPECT_EQ(draft.device.transcription.provider(), row.chosen) << row.chosen.id();
        EXPECT_EQ(draft.device.transcription.model, row.model) << row.chosen.id();
        EXPECT_EQ(RecordingSettings::pricedPerMinute(row.chosen), row.priced) << row.chosen.id();
    }
}

TEST(RecordingSettings, choosingPocketSphinxPutsTheLanguageBackToAutomatic) {
    AppSettings draft;
    RecordingSettings::chooseEngine(draft, P::whisper);
    draft.setTranscriptionLanguage(TranscriptionLanguage::code("de"));
    RecordingSettings::chooseEngine(draft, P::onDevice);
    EXPECT_EQ(draft.transcriptionLanguage(), TranscriptionLanguage::automatic());
}

TEST(RecordingSettings, theAutomaticCaptureSaysWhatTheStandardOneDoes) {
    EXPECT_EQ(RecordingSettings::systemAudioCaption(SystemAudioEngine::automatic),
              RecordingSettings::systemAudioCaption(SystemAudioEngine::outputMonitor));
    EXPECT_NE(RecordingSettings::systemAudioCaption(SystemAudioEngine::applicationAudio),
              RecordingSettings::systemAudioCaption(SystemAudioEngine::outputMonitor));
}

// The standard recorder leaves out Nolt's own playback, so its caption may not promise everything.
TEST(RecordingSettings, theStandardCaptureSaysItRecordsOtherAppsSound) {
    EXPECT_EQ(RecordingSettings::systemAudioCaption(SystemAudioEngine::outputMonitor),
              "Records other apps' sound on the output device through the sound server. No permission is asked; "
              "Nolt never records the screen.");
}

}  // namespace
}  // namespace nolt
