/*
 * Builds a sample meeting from a fixed script and installs it with its recording. make() assembles
 * the meeting in memory: notes first, then a transcript from the timed passages, then evidence
 * links that join claims in the notes to transcript segments. install() writes the audio into the
 * meeting's folder and hands the meeting to the store last. The passages, the enhanced notes and
 * the confirmed claims depend on one another by index and by exact text, so they have to be edited
 * together.
 */
#include "app/onboarding/DemoMeeting.h"

#include <algorithm>

#include "core/json/JSONDocument.h"
#include "core/model/TranscriptionResult.h"
#include "core/notes/EvidenceReview.h"
#include "core/transcript/MeetingTranscription.h"

namespace nolt::DemoMeeting {

// Start and end are seconds into the recording, in ascending order without overlap, and they
// become the transcript's timed spans. Confirmed claims refer to passages by zero-based position,
// so inserting or reordering entries shifts what those claims point to. A change to the wording or
// times also has to match the recording.
const std::vector<Passage>& passages() {
    static const std::vector<Passage> all = {
        {0.0, 6.6,
         "Thanks for joining the launch review. The purpose of this meeting is to decide what remains before we can "
         "ship the new dashboard."},
        {6.72, 12.84,
         "Priya Raman will own the customer announcement and send the final draft by Tuesday, October sixth."},
        {13.08, 22.26,
         "The launch date is tentative. We aim for Friday, October ninth, confirmed only after the accessibility review "
         "and the payment test pass."},
        {22.44, 26.04, "The team agreed that a failed payment must show a clear recovery message."},
        {26.34, 33.3,
         "It must never silently create a second charge. Support found three customers who were unable to read the "
         "small status label."},
        {33.54, 36.72, "We will increase its contrast and run the screen reader test again."},
        {37.08, 40.44, "Daniel Brooks will check the keyboard flow and share the result on Wednesday."},
        {40.8, 47.82,
         "The design file in this meeting is reference material. It describes a possible dark theme, but we did not "
         "approve that theme today."},
        {48.12, 58.56,
         "Keep that distinction clear in the summary. The pilot needs ten volunteers and a way to collect feedback, and "
         "the pilot group will not see the new billing page until the payment test is green."},
        {58.98, 64.5,
         "We discussed a budget of forty two thousand dollars for the first quarter, but nobody approved spending "
         "today."},
        {65.1, 68.28, "Priya asked whether a short tutorial should appear on first launch."},
        {68.7, 73.26, "We left that question open because the product team needs to review the onboarding data."},
        {73.38, 83.7,
         "The next check-in is Thursday at two thirty in the afternoon. To recap, Priya sends the announcement draft on "
         "Tuesday and Daniel runs the keyboard test on Wednesday."},
        {83.94, 92.4,
         "We will revisit the launch date after those checks. If the tests fail, we will move the date. The key point "
         "is that Friday is a target rather than a commitment."},
        {92.52, 96.24, "Please share corrections in the meeting note before the final summary goes out."},
    };
    return all;
}

// Each text has to equal a claim drawn from enhancedNotes() character for character, or make()
// adds no link for it. The number is a passage index: 3 is the passage on the failed payment
// message, 1 the one where Priya Raman takes the announcement.
const std::vector<ConfirmedClaim>& confirmedClaims() {
    static const std::vector<ConfirmedClaim> all = {
        {"A failed payment must show a clear recovery message.", 3},
        {"Priya Raman will send the final announcement draft by Tuesday, October 6.", 1},
    };
    return all;
}

std::string_view roughNotes() {
    return "launch review, new dashboard\n"
           "- Priya: announcement draft Tue\n"
           "- launch Fri Oct 9?? only if a11y review + payment test pass\n"
           "- failed payment → clear message, never a double charge\n"
           "- Daniel: keyboard flow, Wed\n"
           "- budget 42k discussed, not approved";
}

// The launch date is written here as set, although the passage at index 2 calls it tentative. No
// confirmed claim covers that bullet, so make() adds no evidence link for it.
std::string_view enhancedNotes() {
    return "## Progress\n"
           "- The team met to decide what remains before the new dashboard ships.\n"
           "- Support found three customers who could not read the small status label, so its contrast will be "
           "increased.\n"
           "\n"
           "## Blockers and risks\n"
           "- The launch depends on the accessibility review and the payment test passing.\n"
           "\n"
           "## Decisions\n"
           "- A failed payment must show a clear recovery message.\n"
           "- The launch is set for Friday, October 9.\n"
           "- The $42,000 first-quarter budget was discussed but not approved.\n"
           "\n"
           "## Owners and next steps\n"
           "- Priya Raman will send the final announcement draft by Tuesday, October 6.\n"
           "- Daniel Brooks will check the keyboard flow and share the result on Wednesday.\n"
           "\n"
           "## Open questions\n"
           "- Should a short tutorial appear on first launch?";
}

ModelChoice transcriptChoice() {
    static constexpr std::string_view json =
        R"json({"provider":"Demo script (not transcribed)","model":"synthetic-launch-meeting"})json";
    // Neither result is checked before it is dereferenced, which relies on the literal above being
    // valid JSON that ModelChoice accepts. Keep that true when editing it, since dereferencing a
    // failed std::expected is undefined behaviour.
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(json);
    std::expected<ModelChoice, JSONError> choice = ModelChoice::fromJSON(document->root());
    return *choice;
}

bool isDemo(const Meeting& meeting, const std::set<UUID>& demoMeetingIDs) {
    if (demoMeetingIDs.contains(meeting.id)) return true;
    // Recognises a demo whose id is not in the set by the file name that make() gives its
    // recording.
    return std::any_of(meeting.audio.begin(), meeting.audio.end(),
                       [](const AudioArtifact& artifact) { return artifact.relativePath == audioFileName; });
}

Meeting make(Timestamp createdAt) {
    Meeting meeting(createdAt);
    meeting.title = std::string(title);
    meeting.setMeetingTemplate(MeetingTemplate::projectSync);
    meeting.startedAt = createdAt;
    // The meeting lasts exactly as long as its recording, so the end is derived from the start and
    // not read from a clock.
    meeting.endedAt = Timestamp(createdAt.secondsSinceReferenceDate() + audioSeconds);
    meeting.state = Meeting::State::ready;
    meeting.roughNotes = std::string(roughNotes());
    meeting.enhancedNotes = std::string(enhancedNotes());

    AudioArtifact recording{.source = AudioArtifact::Source::imported,
                            .relativePath = std::string(audioFileName),
                            .durationSeconds = audioSeconds,
                            .label = std::string(audioLabel)};
    meeting.audio = {recording};

    TranscriptionResult result;
    for (const Passage& passage : passages()) {
        // The separator goes between passages only: 15 passages give 14 line breaks, with none at
        // the start or end.
        if (!result.text.empty()) result.text += '\n';
        result.text += passage.text;
        result.timedSpans.push_back({passage.start, passage.end, std::string(passage.text)});
    }
    // Has to run before the evidence loop, which reads the transcript segments; with none present,
    // every claim would be skipped.
    MeetingTranscription::addTranscription(meeting, result, recording, transcriptChoice(), std::nullopt, createdAt);

    const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting.enhancedNotes);
    for (const ConfirmedClaim& confirmed : confirmedClaims()) {
        const auto claim = std::find_if(claims.begin(), claims.end(),
                                        [&](const EvidenceClaim& c) { return c.text == confirmed.text; });
        // A claim that is not found, or a passage index beyond the segments, is skipped without an
        // error, so a mismatch shows up only as a missing link. The passage index is used directly
        // as a segment index, which assumes one segment per passage in the same order.
        if (claim == claims.end() || confirmed.passage >= meeting.transcriptSegments.size()) continue;
        meeting.evidenceLinks.push_back(EvidenceLink::make(claim->key, meeting.transcriptSegments[confirmed.passage].id,
                                                           createdAt, claim->text,
                                                           std::string(EvidenceClaim::rawValue(claim->kind))));
    }
    return meeting;
}

std::optional<std::filesystem::path> bundledAudio(FileSystem& files, const std::filesystem::path& executableFolder) {
    // The shared data folder is tried before the executable's own. From /usr/bin the first
    // candidate normalises to the resource under /usr/share/nolt. A failed status call, or
    // something other than a regular file, moves on to the next candidate.
    for (const std::filesystem::path& candidate :
         {executableFolder / ".." / "share" / "nolt" / resourceName, executableFolder / resourceName}) {
        const std::expected<FileStatus, FileError> found = files.status(candidate);
        if (found && found->isRegular()) return candidate.lexically_normal();
    }
    return std::nullopt;
}

[[nodiscard]] std::expected<Meeting, std::string> install(MeetingStore& store, FileSystem& files,
                                                          const std::optional<std::filesystem::path>& audio,
                                                          Timestamp createdAt) {
    // Checked before anything is created, so a missing recording leaves no folder behind.
    if (!audio || !files.exists(*audio)) return std::unexpected(std::string(audioMissing));
    Meeting meeting = make(createdAt);
    const std::filesystem::path folder = store.repository().directory(meeting.id);
    // The parent folder is shared between meetings, so finding it already there is fine; other
    // errors stop the install.
    if (auto made = files.createFolder(folder.parent_path()); !made && !made.error().alreadyExists()) {
        return std::unexpected(made.error().message());
    }
    // Here an existing folder is an error as well. Returning before the cleanup below is defined
    // means a folder this call did not create is never deleted.
    if (auto made = files.createFolder(folder); !made) return std::unexpected(made.error().message());
    // Every later failure calls this before returning. Its own result is dropped so that the
    // caller gets the error that stopped the install.
    auto removeFolder = [&] { (void)files.removeTree(folder); };
    // The recording is short (under 1 MB): read whole and written in place of a copy.
    std::expected<std::string, FileError> bytes = files.readFile(*audio, 64ull * 1024 * 1024);
    if (!bytes) {
        removeFolder();
        return std::unexpected(bytes.error().message());
    }
    // Uses the same name that make() stored as the artifact's relative path; the two have to stay
    // equal for the recording to be found.
    if (auto written = files.replaceAtomically(folder / audioFileName, *bytes); !written) {
        removeFolder();
        return std::unexpected(written.error().message());
    }
    // Comes last, so the store is not given the meeting until its recording is on disk. If the
    // insert fails, the folder and the audio in it are removed again.
    if (auto inserted = store.insertImported(meeting, true); !inserted) {
        removeFolder();
        return std::unexpected(inserted.error().message());
    }
    return meeting;
}

}  // namespace nolt::DemoMeeting
