// The passage repair sheet of the main window: one timed passage of the selected meeting,
// opened while the window's repairSegmentID names it. The person plays the passage, has a
// stretch of its recording recognised again with a chosen engine and language (the clip is
// cut into the temporary folder and removed afterwards), compares the new wording with the
// stored one, edits the replacement and accepts it: the passage gets a revision, the optional
// term joins the library's vocabulary (at most 100 terms) and an optional misheard phrase
// becomes a term correction of the meeting. Texts, enabling and what shows come from view().
//
// The passage is never kept: every use looks it up in the store, and a retry and an accept
// compare it with what it was, so a change made meanwhile is never overwritten. Closing the
// sheet does not stop a retry; its clip is still removed, and its result is dropped.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ai/MeetingAIService.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/people/PassagePlayer.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/ClipExporter.h"
#include "app/speech/SystemSpeechModelState.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/files/FileSystem.h"
#include "core/model/ModelChoice.h"
#include "core/model/TranscriptionLanguage.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class PassageRepairSheet {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        MeetingAIService& ai;
        ClipExporter& clips;
        FileSystem& files;
        // The passage whose sheet is open (of the selected meeting); closing resets it.
        Published<std::optional<UUID>>& repairSegmentID;
        // Where retry clips are cut.
        std::filesystem::path temporaryFolder;
        // The meeting's transcription language, where the retry starts.
        const AppModel& model;
        // Whether the passage's recording is saved, and playing it.
        PassagePlayer& audio;
        // The system speech analyzer's state: the built-in entry uses the analyzer unless it is
        // unavailable.
        const Published<SystemSpeechModelState>& speechAnalyzer;
    };

    // What the person edits and what the last retry left. Reset at every opening.
    struct Form {
        std::optional<UUID> meetingID;
        std::optional<UUID> segmentID;
        // The passage's text when the sheet opened: an accept refuses once it changed.
        std::string passageText;
        std::string candidate;
        std::string candidateEngine;
        double rangeStart = 0;
        double rangeEnd = 0;
        std::string accepted;
        std::string vocabularyTerm;
        std::string heardAs;
        std::string engine;
        TranscriptionLanguage language = TranscriptionLanguage::automatic();
        bool running = false;
        std::optional<std::string> error;
        bool operator==(const Form&) const = default;
    };

    // What the sheet shows.
    struct View {
        bool open = false;
        // The passage or its meeting is gone: only the header and `goneText`.
        bool gone = false;
        std::string goneText;
        std::string originalText;
        // "Earlier wording (2)" and its lines, newest first; empty without revisions.
        std::string earlierTitle;
        std::vector<std::string> earlierLines;
        bool playEnabled = false;
        std::vector<std::string> engines;
        std::string retryTitle;
        bool retryEnabled = false;
        std::optional<std::string> downloadNote;
        std::optional<std::string> offDeviceNote;
        std::optional<std::string> editedTranscriptNote;
        bool acceptEnabled = false;
        // The provider and model the language picker offers languages for.
        ModelChoice choice;
        bool operator==(const View&) const = default;
    };

    static constexpr std::string_view title = "Repair passage";
    static constexpr std::string_view retrying = "Listening…";
    static constexpr std::string_view retryThis = "Retry this passage";
    static constexpr std::string_view editedTranscript =
        "Your separately edited full transcript is kept as you wrote it. This correction updates the timed passage.";
    // At most this many terms are kept in the vocabulary and given as hints.
    static constexpr std::size_t vocabularyLimit = 100;

    explicit PassageRepairSheet(Services services);
    PassageRepairSheet(const PassageRepairSheet&) = delete;
    PassageRepairSheet& operator=(const PassageRepairSheet&) = delete;

    Published<Form> form;

    // `dates` writes the revisions' times.
    View view(const DateFormatter& dates) const;
    // Calls `onChange` whenever the view may have changed: the form, the meetings, the settings.
    Subscriptions observe(const std::function<void()>& onChange) const;
    // The choice a retry with the picked engine uses now.
    ModelChoice choice() const;

    void setRange(double start, double end);
    void setAccepted(std::string text);
    void setVocabularyTerm(std::string term);
    void setHeardAs(std::string phrase);
    void setEngine(std::string entry);
    void setLanguage(TranscriptionLanguage language);

    void play();
    // Recognises the chosen range again, in the background; nothing while one runs.
    void retry();
    // Stores the correction and closes; false (the error shown) when it cannot.
    bool accept();
    // "Done": closes without storing anything.
    void close();

private:
    struct Shown {
        const Meeting* meeting = nullptr;
        const TranscriptSegment* segment = nullptr;
    };
    Shown shown() const;
    void opened(const std::optional<UUID>& segmentID);
    void change(const std::function<void(Form&)>& edit);
    Task<void> runRetry(std::uint64_t session, Form started);
    // Steps of the retry that can fail; the failure's sentence.
    Task<std::optional<std::string>> recognize(std::uint64_t session, Form started, std::filesystem::path clip);

    Services services_;
    // Counts openings, so that a retry of an earlier opening changes nothing of this one.
    std::uint64_t session_ = 0;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
