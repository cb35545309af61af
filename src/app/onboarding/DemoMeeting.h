// The sample meeting a new person can explore before recording anything: fixed rough notes,
// AI notes, fifteen timed passages of a synthetic reading and two statements already confirmed
// against them, built in memory (make) and installed into the library with its recording
// (install). Only times and identifiers change from one installation to the next. Other readers
// know the installed meeting as a demo by its recording's file name, audioFileName.
//
// make() is pure; install() runs on the main thread (the store's) and copies the short
// recording there.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <set>
#include <string_view>
#include <vector>

#include "app/store/MeetingStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"
#include "core/model/ModelChoice.h"

namespace nolt::DemoMeeting {

inline constexpr std::string_view title = "Demo: Product launch sync";
inline constexpr std::string_view audioFileName = "demo-product-launch-sync.m4a";
inline constexpr std::string_view audioLabel = "Demo audio (synthetic voice)";
inline constexpr std::string_view resourceName = "synthetic-launch-meeting.m4a";
inline constexpr double audioSeconds = 96.74;
inline constexpr std::string_view audioMissing =
    "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo.";

struct Passage {
    double start = 0;
    double end = 0;
    std::string_view text;
};
struct ConfirmedClaim {
    std::string_view text;
    std::size_t passage = 0;
};

const std::vector<Passage>& passages();
const std::vector<ConfirmedClaim>& confirmedClaims();
std::string_view roughNotes();
std::string_view enhancedNotes();
// The writer recorded for the demo transcript: "Demo script (not transcribed)".
ModelChoice transcriptChoice();

Meeting make(Timestamp createdAt);

// A demo meeting: one of the recorded demo ids, or a meeting with the demo recording (demos
// installed before their ids were recorded).
bool isDemo(const Meeting& meeting, const std::set<UUID>& demoMeetingIDs);

// The demo recording beside the program: <executable folder>/../share/nolt/<resourceName>, else
// in the executable's folder; none when neither exists.
std::optional<std::filesystem::path> bundledAudio(FileSystem& files, const std::filesystem::path& executableFolder);

// Installs a new demo meeting, selected; the error's sentence on failure, with nothing of the
// demo left behind.
[[nodiscard]] std::expected<Meeting, std::string> install(MeetingStore& store, FileSystem& files,
                                                          const std::optional<std::filesystem::path>& audio,
                                                          Timestamp createdAt);

}  // namespace nolt::DemoMeeting
