// Reading journals back: every entry, the last entry from the file's tail, the runs, and the
// replay of one run.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/capture/CaptureJournal.h"

namespace nolt {

namespace {

// Journals hold a line per segment, event and five-second heartbeat: far below this.
constexpr std::uint64_t kMaxJournalBytes = std::uint64_t(1) << 30;

// The non-empty pieces of `bytes` between line feeds, in order.
std::vector<std::string_view> lines(std::string_view bytes) {
    // The pieces are views into the caller's buffer, which must outlive them.
    std::vector<std::string_view> pieces;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // Without a further line feed `end` is npos and substr takes the rest, so a last line
        // lacking its line feed still counts. "a\n\nb" gives "a" and "b".
        const std::string_view piece = bytes.substr(0, end);
        if (!piece.empty()) pieces.push_back(piece);
        // Needed for termination: npos + 1 wraps to 0, so nothing would be removed and the loop
        // would push the same piece forever.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return pieces;
}

// The last `count` bytes of the open file, read in place when it has a descriptor.
std::optional<std::string> tail(ReadableFile& file, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(file.status().size);
    // A file shorter than `count` is read from its beginning: size 100 with count 4096 gives start
    // 0, not a negative offset.
    const std::int64_t start = std::max<std::int64_t>(0, size - count);
    std::string bytes(static_cast<std::size_t>(size - start), '\0');
    if (file.descriptor() >= 0) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // pread takes an explicit offset and leaves the descriptor's own position alone. It
            // may return fewer bytes than asked, so each round continues at start + done.
            const ssize_t got = ::pread(file.descriptor(), bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(start + static_cast<std::int64_t>(done)));
            // A read interrupted by a signal is simply tried again; other errors give up the whole
            // tail.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            // End of file before the expected size means the file shrank after its size was taken.
            // The resize below then drops the unread zero bytes.
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }
    // Without a descriptor there is no reading at an offset, so the whole file is read and its end
    // cut off. The min() covers a read that returned less than the wanted tail.
    std::string all(static_cast<std::size_t>(size), '\0');
    std::expected<std::size_t, FileError> got = file.read(all);
    if (!got) return std::nullopt;
    all.resize(*got);
    return all.substr(all.size() - std::min(all.size(), bytes.size()));
}

// Replaces the element at `position` when it is in range, else appends.
template <class T>
void placeAt(std::vector<T>& list, const std::optional<std::int64_t>& position, T value) {
    // With two elements, position 1 replaces the second, while 2, 7, -1 or no position appends a
    // third. A line repeated for the same position therefore updates its element instead of
    // duplicating it.
    if (position && *position >= 0 && *position < static_cast<std::int64_t>(list.size())) {
        list[static_cast<std::size_t>(*position)] = std::move(value);
    } else {
        list.push_back(std::move(value));
    }
}

// Records the closing under its file path and then updates the segment in the timeline, by
// position if the entry has one and by path otherwise.
void applySegmentClose(CaptureJournal::Replay& replay, const CaptureJournalEntry& entry) {
    std::string key;
    if (entry.path) {
        key = *entry.path;
    } else if (entry.segment) {
        key = entry.segment->relativePath;
    } else {
        // With neither a path nor a segment there is nothing to file the closing under, so the
        // entry changes nothing here.
        return;
    }
    // Done before the segment check so that a closing without segment data is still remembered.
    replay.closings.insert_or_assign(key, entry);
    if (!entry.segment) return;
    std::vector<CaptureTimeline::Segment>& segments = replay.timeline.segments;
    if (entry.position) {
        placeAt(segments, entry.position, *entry.segment);
        return;
    }
    // Searching from the back picks the latest segment with this path if several share it.
    auto match = std::find_if(segments.rbegin(), segments.rend(),
                              [&](const CaptureTimeline::Segment& segment) { return segment.relativePath == key; });
    if (match != segments.rend()) {
        *match = *entry.segment;
    } else {
        // No opening for this file is in the timeline, so the closing line alone brings the
        // segment in.
        segments.push_back(*entry.segment);
    }
}

// Folds one entry into the replay. Entries must come in journal order: heartbeats address segments
// by index, and those exist only after their opening or closing was applied.
void apply(CaptureJournal::Replay& replay, const CaptureJournalEntry& entry) {
    using Kind = CaptureJournalEntry::Kind;
    // Taken before the switch, so entries whose payload is missing still count. The maximum keeps
    // the value from going back if a later line has a smaller t.
    replay.lastEntrySeconds = std::max(replay.lastEntrySeconds, entry.t);
    switch (entry.kind) {
        case Kind::sessionStart:
            replay.meetingID = entry.meetingID;
            replay.deviceID = entry.deviceID;
            // Moves the wall clock back by the time already run: an entry at t = 2 written at
            // second 1000 gives a start of 998.
            replay.startedAt = entry.wallClock - entry.t;
            break;
        case Kind::segmentOpen:
            if (!entry.segment) break;
            placeAt(replay.timeline.segments, entry.position, *entry.segment);
            // The key is the segment's own path; a repeated opening of the same file replaces the
            // earlier one.
            replay.openings.insert_or_assign(entry.segment->relativePath, entry);
            break;
        case Kind::segmentClose: applySegmentClose(replay, entry); break;
        case Kind::event:
            if (entry.event) placeAt(replay.timeline.events, entry.position, *entry.event);
            break;
        case Kind::heartbeat:
            // A heartbeat without counts leaves the previous ones in place.
            if (entry.buffers) replay.buffers = *entry.buffers;
            if (entry.progress) {
                for (const CaptureJournalEntry::SegmentProgress& progress : *entry.progress) {
                    if (progress.position < 0 ||
                        progress.position >= static_cast<std::int64_t>(replay.timeline.segments.size())) {
                        // Unlike placeAt(), an unknown position is skipped, not appended: progress
                        // holds two numbers, too little to build a segment from.
                        continue;
                    }
                    CaptureTimeline::Segment& segment =
                        replay.timeline.segments[static_cast<std::size_t>(progress.position)];
                    // These overwrite the segment's values and are not added to them.
                    segment.endSeconds = progress.endSeconds;
                    segment.receivedSeconds = progress.receivedSeconds;
                }
            }
            replay.lastHeartbeatSeconds = std::max(replay.lastHeartbeatSeconds, entry.t);
            break;
        case Kind::sessionStop:
            if (entry.buffers) replay.buffers = *entry.buffers;
            for (CaptureTimeline::Segment& segment : replay.timeline.segments) {
                // A segment still without a verdict at the stop counts as not saved; one already
                // set by its closing is kept. Runs that did not stop keep the unset state.
                if (!segment.saved) segment.saved = false;
            }
            replay.stopped = true;
            replay.timeline.sessionSeconds = entry.t;
            break;
    }
}

}  // namespace

// An unreadable file gives the same empty list as an empty journal. Lines that do not decode are
// skipped one by one, so a half-written line costs only itself.
std::vector<CaptureJournalEntry> CaptureJournal::read(FileSystem& files, const std::filesystem::path& path) {
    std::expected<std::string, FileError> bytes = files.readFile(path, kMaxJournalBytes);
    if (!bytes) return {};
    std::vector<CaptureJournalEntry> entries;
    for (std::string_view line : lines(*bytes)) {
        if (std::optional<CaptureJournalEntry> entry = CaptureJournalEntry::fromLine(line))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<CaptureJournalEntry> CaptureJournal::lastEntry(FileSystem& files, const std::filesystem::path& path) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> file = files.openForReading(path, SymbolicLinks::follow);
    if (!file) return std::nullopt;
    // The cut may fall in the middle of a line, so the first piece can be a fragment.
    std::optional<std::string> bytes = tail(**file, tailBytes);
    if (!bytes || bytes->empty()) return std::nullopt;
    const std::vector<std::string_view> pieces = lines(*bytes);
    // Going backwards finds the newest line that decodes, passing over an unfinished last one. If
    // none in the tail decodes, the result is empty even if earlier lines exist.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (std::optional<CaptureJournalEntry> entry = CaptureJournalEntry::fromLine(*piece)) return entry;
    }
    return std::nullopt;
}

std::vector<std::string> CaptureJournal::sessions(const std::vector<CaptureJournalEntry>& entries) {
    std::vector<std::string> found;
    for (const CaptureJournalEntry& entry : entries) {
        // Each session is listed once, in order of its first appearance.
        if (std::find(found.begin(), found.end(), entry.session) == found.end()) found.push_back(entry.session);
    }
    return found;
}

std::optional<CaptureJournal::Replay> CaptureJournal::replay(const std::vector<CaptureJournalEntry>& entries,
                                                             std::string_view session) {
    std::optional<Replay> replay;
    for (const CaptureJournalEntry& entry : entries) {
        if (entry.session != session) continue;
        // Created on the first matching entry, so an unknown session yields nothing rather than an
        // empty replay.
        if (!replay) replay = Replay{.session = std::string(session)};
        apply(*replay, entry);
    }
    return replay;
}

}  // namespace nolt
