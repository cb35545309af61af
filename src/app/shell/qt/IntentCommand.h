// The `nolt` verbs that ask the running app for one of its actions and print its answer:
//   nolt start-notes [TITLE]     nolt stop-notes     nolt recent-meetings [LIMIT]
//   nolt meeting-notes ID        nolt meeting-transcript ID     nolt open-meeting ID
//   nolt search-meetings WORDS [--limit N]
//   nolt find-decisions|find-action-items [WORDS] [--since DATE] [--confirmed] [--limit N]
// A title or the words may be typed without quotes.
// The answer's sentence, when it has one, goes to standard output, then one line per meeting
// concerned (title, date and link, separated by tabs); a refusal, or no running Nolt, goes to
// standard error with status 1.
// Runs without a display, on the session bus only.
#pragma once

namespace nolt::IntentCommand {

// Whether the command line names one of the verbs.
bool isVerb(int argc, char** argv);
int run(int argc, char** argv);

}  // namespace nolt::IntentCommand
