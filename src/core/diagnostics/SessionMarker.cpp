/*
 * Keeps a small JSON file that marks a session as begun, so that a later begin can tell what was
 * left behind. begin reads the old marker, refuses if another live process holds it, and otherwise
 * replaces it and returns the old content. setRecording then updates one flag and end removes the
 * file. begin must come first, since setRecording changes only a marker that is already there. The
 * session itself lives only in the file, which each of these calls reads afresh.
 */
#include "core/diagnostics/SessionMarker.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/json/JSONDocument.h"

namespace nolt {

namespace {

// A marker is about a hundred bytes; anything much larger is not one.
constexpr std::uint64_t kMaxMarkerBytes = 64 * 1024;

// Bad JSON, a root that is not an object and a missing field all give none, so a damaged marker
// counts as no marker.
std::optional<SessionMarker::Session> decoded(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return std::nullopt;
    std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return std::nullopt;
    std::expected<SessionMarker::Session, JSONError> session = SessionMarker::Session::fromJSON(*object);
    if (!session) return std::nullopt;
    return *session;
}

}  // namespace

std::expected<SessionMarker::Session, JSONError> SessionMarker::Session::fromJSON(JSONObject object) {
    Session session;
    std::expected<double, JSONError> startedAt = object.required<double>("startedAt");
    if (!startedAt) return std::unexpected(startedAt.error());
    session.startedAt = Timestamp(*startedAt);
    std::expected<std::string_view, JSONError> version = object.required<std::string_view>("version");
    if (!version) return std::unexpected(version.error());
    session.version = *version;
    std::expected<std::string_view, JSONError> build = object.required<std::string_view>("build");
    if (!build) return std::unexpected(build.error());
    session.build = *build;
    std::expected<bool, JSONError> wasRecording = object.required<bool>("wasRecording");
    if (!wasRecording) return std::unexpected(wasRecording.error());
    session.wasRecording = *wasRecording;
    // A marker without this field still reads. begin then has no process to ask about, and end
    // removes the file as if it were its own.
    std::expected<std::optional<std::int32_t>, JSONError> processID = object.optional<std::int32_t>("processID");
    if (!processID) return std::unexpected(processID.error());
    session.processID = *processID;
    return session;
}

// The keys and types must stay in step with fromJSON: if a required key were renamed only here,
// read would find no session in any marker written afterwards.
void SessionMarker::Session::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("startedAt");
    writer.number(startedAt.secondsSinceReferenceDate());
    writer.key("version");
    writer.string(version);
    writer.key("build");
    writer.string(build);
    writer.key("wasRecording");
    writer.boolean(wasRecording);
    if (processID) {
        writer.key("processID");
        writer.integer(*processID);
    }
    writer.endObject();
}

SessionMarker::SessionMarker(FileSystem& files, const std::filesystem::path& directory, std::int32_t processID,
                             LivenessTest isRunning)
    : files_(files), url_(directory / fileName), processID_(processID), isRunning_(std::move(isRunning)) {}

bool SessionMarker::processIsRunning(std::int32_t processID) {
    // To kill, zero and negative numbers mean process groups or all processes, so the answer would
    // not be about one process.
    if (processID <= 0) return false;
    // Signal 0 delivers nothing and only checks that the process can be signalled. EPERM means
    // that it exists but this user may not signal it.
    return ::kill(processID, 0) == 0 || errno == EPERM;
}

std::int32_t SessionMarker::currentProcessID() { return static_cast<std::int32_t>(::getpid()); }

SessionMarker::Begun SessionMarker::begin(std::string_view version, std::string_view build, Timestamp now) {
    std::optional<Session> previous = read();
    // The own number is not tested for life, as it would always be running: such a marker comes
    // from an earlier begin here or a past process with the same number. With 812 stored and 900
    // here, a running 812 makes begin fail and leaves its marker untouched.
    if (previous && previous->processID && *previous->processID > 0 && *previous->processID != processID_ &&
        isRunning_(*previous->processID)) {
        return std::unexpected(HeldByRunningProcess{*previous->processID});
    }
    // Written only after the old marker is read and checked, since this replaces the content that
    // is returned below.
    write(Session{.startedAt = now,
                  .version = std::string(version),
                  .build = std::string(build),
                  .wasRecording = false,
                  .processID = processID_});
    return previous;
}

void SessionMarker::setRecording(bool recording) {
    std::optional<Session> session = read();
    // Without a marker none is created, and an unchanged flag costs no write.
    if (!session || session->wasRecording == recording) return;
    session->wasRecording = recording;
    write(*session);
}

void SessionMarker::end() {
    // Only a marker that names another process is spared; one that is unreadable or names no
    // process is removed too.
    if (std::optional<Session> session = read(); session && session->processID && *session->processID != processID_) {
        return;
    }
    (void)files_.removeFile(url_);
}

std::optional<SessionMarker::Session> SessionMarker::read() const {
    std::expected<std::string, FileError> text = files_.readFile(url_, kMaxMarkerBytes);
    if (!text) return std::nullopt;
    return decoded(*text);
}

void SessionMarker::write(const Session& session) const {
    JSONWriter writer(JSONStyle::compact);
    session.toJSON(writer);
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    // Unfinished JSON leaves the existing marker as it was. The folder is created before the file,
    // which needs it.
    if (!bytes) return;
    (void)files_.createFolder(url_.parent_path());
    (void)files_.replaceAtomically(url_, *bytes);
}

}  // namespace nolt
