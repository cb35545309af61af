// The texts that leave the app with a piece of feedback: the kinds, the facts about this
// computer and installation taken when the feedback window opens (FeedbackSnapshot), and the
// report made of them, with its e-mail subject, its system details (the person's home folder
// shown as "~"), its body and its "mailto:" link to the support address. Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/CapturePlan.h"
#include "app/feedback/AppInstallInventory.h"
#include "app/feedback/FeedbackPermission.h"
#include "core/base/Timestamp.h"

namespace nolt {

enum class FeedbackKind { problem, idea, question };

namespace FeedbackKinds {
std::string_view text(FeedbackKind kind);
std::optional<FeedbackKind> parse(std::string_view text);
}  // namespace FeedbackKinds

struct FeedbackSnapshot {
    std::string appVersion;
    std::string appBuild;
    AppLocation::Kind appLocation = AppLocation::Kind::other;
    std::vector<AppInstallInventory::Copy> otherInstalledCopies;
    // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    std::string systemVersion;
    // The computer's model as its firmware names it, or "unknown".
    std::string computerModel;
    std::string architecture;
    long memoryGB = 0;
    std::string locale;
    std::string transcriptionProvider;
    std::string writingProvider;
    FeedbackPermission microphone = FeedbackPermission::unknown;
    FeedbackPermission systemAudio = FeedbackPermission::unknown;
    // "Standard" or "Other apps only (beta)"; with the latter, how recording only other apps
    // stands.
    std::string systemAudioEngine;
    std::optional<FeedbackPermission> systemAudioOnly;
    // "pulseaudio 16.1", "PulseAudio (on PipeWire 1.0.5) 15.0.0", or "unknown".
    std::string soundServer = "unknown";
    FeedbackPermission speech = FeedbackPermission::unknown;
    // "Stable" or "Beta" while updates work; the last check, if one happened.
    std::optional<std::string> updateChannel;
    std::optional<Timestamp> lastUpdateCheck;
    std::size_t meetingCount = 0;
    std::string homeDirectory;

    // What this computer tells now: the OS release file, uname, the firmware's product name and
    // the memory; the caller fills in the app's own facts.
    static FeedbackSnapshot ofThisComputer();
    // Fills the access, sound server and engine facts from the sound server's route and the
    // engine in use.
    void noteRecording(const AudioRouteSnapshot& route, ResolvedSystemAudioEngine engine);

    bool operator==(const FeedbackSnapshot&) const = default;
};

struct FeedbackReport {
    // The longest message an e-mail link carries whole, in characters as a person counts them.
    static constexpr std::size_t mailCharacters = 6'000;
    static constexpr std::string_view attachSentence =
        "Please attach the Nolt-diagnostics zip that opened in your file manager.";

    FeedbackKind kind = FeedbackKind::problem;
    std::string message;
    bool includeSystemDetails = true;
    FeedbackSnapshot snapshot;
    bool attachDiagnostics = false;

    // "Nolt feedback: Problem (1.4.2 (312))".
    std::string subject() const;
    // Empty when the details are not included.
    std::string systemDetails() const;
    // `body` with the attach sentence and the details after it.
    std::string compose(std::string_view body) const;
    // The trimmed message, cut to 6,000 characters with a notice when longer, composed.
    std::string mailBody() const;
    // "mailto:<support>?subject=…&body=…".
    std::string mailtoURL(std::string_view supportAddress) const;
};

}  // namespace nolt
