// Writes the answer to a built library prompt with the chosen writer: what the ask window's
// written answer asks once the person has agreed to send its sources. The app model's written
// answer meets it (WrittenLibraryAnswer); tests give writers of their own.
//
// Threads: main thread; the task resumes on the caller's loop.
#pragma once

#include <expected>
#include <string>

#include "core/ask/LibraryAskAnswer.h"
#include "core/ask/LibraryAskPrompt.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class LibraryAnswerWriter {
public:
    virtual ~LibraryAnswerWriter() = default;

    // The answer parsed against the prompt's numbered sources, or the sentence to show after
    // "Could not write an answer: ".
    virtual Task<std::expected<LibraryAskAnswer, std::string>> write(LibraryAskPrompt::Built built,
                                                                     ModelChoice choice) = 0;
};

}  // namespace nolt
