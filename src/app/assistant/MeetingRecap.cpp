/*
 * Renders a saved meeting as Markdown from its library file and the claims checked against it. The
 * overload taking the store flushes it, then hands a new reader to the other, which does the work.
 */
#include "app/assistant/MeetingRecap.h"

#include "core/ask/StatementVerifier.h"
#include "core/assistant/MeetingMarkdown.h"

namespace nolt::MeetingRecap {

std::optional<std::string> markdown(const UUID& meetingID, MeetingStore& store, FileSystem& files) {
    // Must come before the read: the reader sees only files, so an edit still pending would be
    // absent from the Markdown.
    store.flushPendingSaves();
    return markdown(meetingID, LibraryReader(store.root(), 3, 0.02, files));
}

std::optional<std::string> markdown(const UUID& meetingID, const LibraryReader& reader) {
    const std::optional<LibraryMeeting> stored = reader.meeting(meetingID);
    if (!stored || LibraryReader::looksLikeDemo(*stored)) return std::nullopt;
    const std::vector<IndexedClaim> claims = StatementVerifier().claims(*stored);
    const std::string date = stored->date().iso8601().value_or("");
    return MeetingMarkdown::render(*stored, claims, false, false, date, reader.yourName(), std::nullopt);
}

}  // namespace nolt::MeetingRecap
