// What the local writer is given to suggest a subject for a handed-off recording: six fixed
// lines of instructions, and the start of the meeting's AI notes and transcript as the
// source. Pure: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::RecordingTitlePrompt {

// The six lines joined by line feeds, none at the end.
std::string_view instructions();
// "NOTES:\n", the first 3,500 characters of the notes, "\n\nTRANSCRIPT:\n" and the first 3,500
// characters of the transcript.
std::string source(std::string_view notes, std::string_view transcript);

}  // namespace nolt::RecordingTitlePrompt
