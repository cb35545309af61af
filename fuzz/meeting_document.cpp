// Feeds arbitrary bytes to the meeting document reader, as a meeting.json from a synced or
// imported folder would arrive. Whatever it holds, reading must fail cleanly or give a meeting
// whose derived views can be asked for and that the writer writes; the written document, read
// and written again, gives the same bytes (opening and saving never changes a meeting).
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

const nolt::MeetingDecoding& decoding() {
    // A fixed reading time, so that a document without "createdAt" reads the same twice.
    static const nolt::MeetingDecoding fixed{.readingTime = nolt::Timestamp(800'000'000)};
    return fixed;
}

std::optional<std::string> encoded(const nolt::Meeting& meeting) {
    nolt::JSONWriter writer;
    meeting.toJSON(writer);
    std::expected<std::string, nolt::JSONError> text = std::move(writer).finish();
    return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::expected<nolt::JSONDocument, nolt::JSONError> document = nolt::JSONDocument::parse(text);
    if (!document) {
        return 0;
    }
    std::expected<nolt::Meeting, nolt::JSONError> meeting = nolt::Meeting::fromJSON(document->root(), decoding());
    if (!meeting) {
        return 0;
    }
    (void)meeting->availableAudio();
    (void)meeting->chosenTemplateTitle();
    (void)meeting->chosenTemplateOutline();
    (void)meeting->writingPlan();
    (void)meeting->durationMinutes(nolt::Timestamp(800'000'000));
    (void)nolt::MeetingStatus::hasUntranscribedAudio(*meeting);
    (void)nolt::MeetingStatus::hasSourceMaterial(*meeting);
    (void)nolt::MeetingStatus::noSpeechNote(*meeting);
    (void)nolt::MeetingStatus::silentRecordingGuidance(*meeting);
    (void)nolt::MeetingStatus::phase(*meeting);
    (void)nolt::MeetingStatus::primaryAction(*meeting, false, 1);

    const std::optional<std::string> written = encoded(*meeting);
    if (!written) {
        return 0;  // a value the writer refuses (such as a number JSON cannot hold) is reported
    }
    std::expected<nolt::JSONDocument, nolt::JSONError> again = nolt::JSONDocument::parse(*written);
    if (!again) {
        std::abort();  // the writer wrote text its own reader refuses
    }
    std::expected<nolt::Meeting, nolt::JSONError> reread = nolt::Meeting::fromJSON(again->root(), decoding());
    if (!reread || encoded(*reread) != written) {
        std::abort();  // a saved meeting, opened and saved again, changed
    }
    return 0;
}
