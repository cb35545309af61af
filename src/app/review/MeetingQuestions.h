// Questions about one meeting: a question answered by the chosen writer from numbered excerpts
// of that meeting alone, and stored in it with those excerpts; removing a stored question. One
// question at a time is answered, and none while the app model records or processes: the
// answer takes the app model's askingID for its meeting, passes its budget check and records
// its usage. Failures are published here for the meeting they belong to, never thrown.
//
// Threads: the main loop's thread only. Everything in Services must outlive the questions.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "app/pipeline/AppModel.h"
#include "app/review/MeetingAIFeatureServices.h"

namespace nolt {

class MeetingQuestions {
public:
    using Services = MeetingAIFeatureServices;

    static constexpr std::size_t mostQuestionCharacters = 500;

    explicit MeetingQuestions(Services services) : services_(services) {}
    MeetingQuestions(const MeetingQuestions&) = delete;
    MeetingQuestions& operator=(const MeetingQuestions&) = delete;

    Published<std::optional<std::string>> questionError;
    Published<std::optional<UUID>> questionErrorID;

    // True when an answer was stored.
    Task<bool> askMeeting(UUID meetingID, std::string question);
    // Nothing is written when the meeting holds no such question.
    void removeQuestion(const UUID& questionID, const UUID& meetingID);

private:
    void failQuestion(const UUID& meetingID, std::string message);
    Task<std::expected<AIResult, std::string>> answerQuestion(std::string instructions, std::string user,
                                                              ModelChoice choice);

    Services services_;
};

}  // namespace nolt
