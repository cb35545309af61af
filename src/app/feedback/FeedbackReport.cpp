/*
 * Gathers facts about the computer and turns them, with the person's message, into the subject,
 * body and mailto link of a report. ofThisComputer returns a fresh snapshot, so noteRecording has
 * to be applied to that result afterwards. mailtoURL then pulls everything together: mailBody
 * shortens the message if needed, and compose adds the attach sentence and systemDetails.
 */
#include "app/feedback/FeedbackReport.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <fstream>

#include "app/capture/SystemAudioEngineName.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"
#include "platform/system/SystemVersion.h"

namespace nolt {

namespace {

// A file that is missing or can't be read leaves the line empty, and so the result; the caller
// turns that into "unknown".
std::string firstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return std::string(Whitespace::trimmed(line));
}

std::string locationText(AppLocation::Kind kind) {
    switch (kind) {
        case AppLocation::Kind::applications: return "/opt";
        case AppLocation::Kind::userApplications: return "~/Applications";
        case AppLocation::Kind::translocated: return "Packed program mount";
        case AppLocation::Kind::diskImage: return "Removable disk or image";
        case AppLocation::Kind::downloads: return "Downloads";
        case AppLocation::Kind::desktop: return "Desktop";
        case AppLocation::Kind::other: return "Other location";
    }
    return "Other location";
}

// RFC 3986's unreserved characters stay; every other byte is %XX; line breaks travel as CR LF.
std::string mailEncoded(std::string_view text) {
    std::string lines;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Drops a CR that an LF follows, because the LF's own turn puts one back. "a\r\nb" and
        // "a\nb" thus both end as a%0D%0Ab; without this the first would carry two CRs.
        if (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n') continue;
        if (text[index] == '\n') lines += '\r';
        lines += text[index];
    }
    std::string encoded;
    // Unsigned, since a negative char is invalid for isalnum and would give a negative index into
    // the digits. The two UTF-8 bytes of "é" become %C3%A9, and a space becomes %20.
    for (const unsigned char byte : lines) {
        if (std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += "0123456789ABCDEF"[byte >> 4];
            encoded += "0123456789ABCDEF"[byte & 0xf];
        }
    }
    return encoded;
}

}  // namespace

std::string_view FeedbackKinds::text(FeedbackKind kind) {
    switch (kind) {
        case FeedbackKind::problem: return "Problem";
        case FeedbackKind::idea: return "Idea";
        case FeedbackKind::question: return "Question";
    }
    return "Problem";
}

std::optional<FeedbackKind> FeedbackKinds::parse(std::string_view text) {
    // Compares against text(), so the spellings live in one place; a new kind must be added to
    // this list too, or its text won't parse.
    for (FeedbackKind kind : {FeedbackKind::problem, FeedbackKind::idea, FeedbackKind::question}) {
        if (FeedbackKinds::text(kind) == text) return kind;
    }
    return std::nullopt;
}

FeedbackSnapshot FeedbackSnapshot::ofThisComputer() {
    FeedbackSnapshot snapshot;
    utsname names{};
    const bool named = ::uname(&names) == 0;
    snapshot.systemVersion =
        SystemVersion::currentName() + (named ? std::string(", ") + names.sysname + " " + names.release : "");
    snapshot.architecture = named ? names.machine : "unknown";
    snapshot.computerModel = firstLine("/sys/class/dmi/id/product_name");
    if (snapshot.computerModel.empty()) snapshot.computerModel = "unknown";
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it can't tell; the memory then stays 0.
    if (pages > 0 && pageSize > 0) {
        // Multiplied as doubles, so the byte count can't overflow a long, then rounded to the
        // nearest whole number: 4,063,232 pages of 4,096 bytes are 15.5 units of 2^30 bytes and
        // show as 16.
        snapshot.memoryGB = std::lround(static_cast<double>(pages) * static_cast<double>(pageSize) / 1073741824.0);
    }
    return snapshot;
}

std::string FeedbackReport::subject() const {
    return "Nolt feedback: " + std::string(FeedbackKinds::text(kind)) + " (" + snapshot.appVersion + " (" +
           snapshot.appBuild + "))";
}

void FeedbackSnapshot::noteRecording(const AudioRouteSnapshot& route, ResolvedSystemAudioEngine engine) {
    const FeedbackAccess access = FeedbackAccess::read(route);
    microphone = access.microphone;
    systemAudio = access.systemAudio;
    speech = access.speech;
    const bool otherApps = engine == ResolvedSystemAudioEngine::applicationAudio;
    systemAudioEngine = displayName(engine);
    soundServer = route.server.empty() ? "unknown" : route.server;
    // Reset to none for any other engine, so a value from an earlier call doesn't linger and
    // systemDetails leaves its line out.
    systemAudioOnly = otherApps ? std::optional(access.systemAudioOnly) : std::nullopt;
}

std::string FeedbackReport::systemDetails() const {
    if (!includeSystemDetails) return {};
    const FeedbackSnapshot& s = snapshot;
    std::vector<std::string> lines{
        "Nolt " + s.appVersion + " (" + s.appBuild + ")",
        "Running from: " + locationText(s.appLocation),
        "System: " + s.systemVersion,
        "Computer: " + s.computerModel + ", " + s.architecture + ", " + std::to_string(s.memoryGB) + " GB memory",
        "Region: " + s.locale,
        "Transcription: " + s.transcriptionProvider,
        "Notes writer: " + s.writingProvider,
        "Microphone: " + std::string(FeedbackPermissions::text(s.microphone)),
        "System audio: " + std::string(FeedbackPermissions::text(s.systemAudio)),
        "Sound server: " + s.soundServer,
        "System audio engine: " + s.systemAudioEngine};
    if (s.systemAudioOnly) {
        lines.push_back("System audio recording only: " + std::string(FeedbackPermissions::text(*s.systemAudioOnly)));
    }
    lines.push_back("Speech recognition: " + std::string(FeedbackPermissions::text(s.speech)));
    if (s.updateChannel) {
        // Stays none both when no check happened and when the time has no ISO text; either way the
        // line says "not checked yet".
        const std::optional<std::string> checked = s.lastUpdateCheck ? s.lastUpdateCheck->iso8601() : std::nullopt;
        lines.push_back("Updates: " + *s.updateChannel + ", " +
                        (checked ? "last checked " + *checked : "not checked yet"));
    }
    lines.push_back("Meetings in library: " + std::to_string(s.meetingCount));
    for (const AppInstallInventory::Copy& copy : s.otherInstalledCopies) {
        lines.push_back("Other installed Nolt: " + locationText(copy.location) + ": " + copy.version.display());
    }
    std::string text;
    // The first line is never empty, so the text is empty only before it, and line breaks fall
    // only between lines.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    std::string_view home = s.homeDirectory;
    // Without its trailing slash, "/home/ann/" turns "/home/ann/x" into "~/x" instead of "~x".
    if (home.ends_with('/')) home.remove_suffix(1);
    // An empty home, or "/" once stripped, must stop here: searching for an empty text succeeds
    // without moving forward, so the loop below would never end.
    if (home.size() < 2) return text;
    std::string hidden;
    // Each turn copies what lies before the next match and adds "~", then resumes after the match;
    // with no match left it copies the rest and stops. This covers the whole text, whichever line
    // a path appears in.
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(home, at);
        hidden += text.substr(at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        hidden += '~';
        at = found + home.size();
    }
    return hidden;
}

// Blank lines go only between parts that exist: "Hi" with both extras gives "Hi", the attach
// sentence, then "---" and the details, while an empty body starts straight with the next part.
std::string FeedbackReport::compose(std::string_view body) const {
    std::string text(body);
    if (attachDiagnostics) text += (text.empty() ? "" : "\n\n") + std::string(attachSentence);
    const std::string details = systemDetails();
    if (details.empty()) return text;
    return text + (text.empty() ? "" : "\n\n") + "---\n" + details;
}

std::string FeedbackReport::mailBody() const {
    const std::string_view message = Whitespace::trimmed(this->message);
    // Counts graphemes, not bytes, so an accented letter is one and the cut can't split it.
    // Exactly 6,000 pass whole. The limit covers the message alone: the notice, the attach
    // sentence and the details come on top.
    if (Graphemes::count(message) <= mailCharacters) return compose(message);
    return compose(
        std::string(Graphemes::prefix(message, mailCharacters)) +
        "…\n\n[Message shortened to fit in an email link. Use Copy to Clipboard in Nolt to send all of it.]");
}

// The address goes in as given, so it must already be fit for a URL. Subject and body are encoded,
// which keeps an "&" or "#" in the message from ending its field early.
std::string FeedbackReport::mailtoURL(std::string_view supportAddress) const {
    return "mailto:" + std::string(supportAddress) + "?subject=" + mailEncoded(subject()) +
           "&body=" + mailEncoded(mailBody());
}

}  // namespace nolt
