/*
 * Writes one meeting to one file in the chosen format and reports failure as text ready to show.
 * PDF and Word share a document built by MeetingExport with the speakers worked out here, while
 * both subtitle forms come straight from SpeakerSubtitles. Word and subtitle content is produced
 * in memory first and then put in place by one helper; the PDF writer receives the destination
 * itself.
 */
#include "app/exports/MeetingFileExport.h"

#include "core/notes/DocxPackage.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerSubtitles.h"
#include "core/text/DateFormatter.h"

namespace nolt::MeetingFileExport {

namespace {

// Creates the parent folder first, since the replacement needs it to exist, then swaps the whole
// content in at once. Either step's error is returned as its message.
std::expected<void, std::string> replaced(FileSystem& files, const std::filesystem::path& destination,
                                          std::string_view bytes) {
    if (std::expected<void, FileError> made =
            files.createFolderDurably(destination.parent_path(), FileModes::documentFolder);
        !made) {
        return std::unexpected(made.error().message());
    }
    if (std::expected<void, FileError> written = files.replaceAtomically(destination, bytes, FileModes::documentFile);
        !written) {
        return std::unexpected(written.error().message());
    }
    return {};
}

}  // namespace

MeetingExport::Speakers speakers(const Meeting& meeting, const std::optional<std::string>& yourName,
                                 const std::vector<TranscriptSegment>& ordered) {
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, yourName, ordered);
    MeetingExport::Speakers result;
    result.sides = MeetingSpeakers::sides(meeting, yourName);
    for (const SpeakerRoster::Speaker& speaker : roster.namedSpeakers()) {
        result.named.push_back({speaker.name, static_cast<int>(speaker.passageCount)});
    }
    // A passage lands in at most one of the two collections: an uncertain attribution marks it and
    // withholds its name, otherwise it gets the roster's name. One with neither is absent from
    // both.
    for (const TranscriptSegment& passage : ordered) {
        const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
        if (attribution && attribution->isUncertain()) {
            result.uncertain.insert(passage.id);
        } else if (std::optional<std::string> name = roster.name(passage.id)) {
            result.names.emplace(passage.id, std::move(*name));
        }
    }
    return result;
}

// A meeting with no start time is dated by its creation.
std::string dateText(const Meeting& meeting, std::string_view locale, const TimeZone& zone) {
    return DateFormatter::forUse(DateFormatter::Use::documentHeading, locale, zone)
        .format(meeting.startedAt.value_or(meeting.createdAt));
}

std::expected<void, std::string> write(const Meeting& meeting, MeetingExportFormat format,
                                       const MeetingExport::Options& options, const std::filesystem::path& destination,
                                       const Environment& environment) {
    // A view into `options`, valid because it is used only during this call.
    const std::optional<std::string_view> yourName =
        options.yourName ? std::optional<std::string_view>(*options.yourName) : std::nullopt;
    switch (format) {
        case MeetingExportFormat::pdf:
        case MeetingExportFormat::docx: {
            // `speakers` is passed as a function, so its signature must stay in step with what
            // MeetingExport::notes accepts.
            const MeetingExportDocument document = MeetingExport::notes(meeting, options, &speakers);
            if (format == MeetingExportFormat::pdf) {
                return environment.pdf.writePDF(document, destination, environment.pageSize, options.dateText);
            }
            // The export time goes into the Word package only. A failure here returns before the
            // destination is touched.
            std::expected<std::string, DocxPackageError> bytes = DocxPackage::bytes(document, environment.exportedAt);
            if (!bytes) return std::unexpected(bytes.error().message());
            return replaced(environment.files, destination, *bytes);
        }
        case MeetingExportFormat::srt:
        case MeetingExportFormat::vtt: {
            // Of the options, subtitles use only the person's name; the date text and the
            // transcript switch have no effect on them.
            std::expected<std::string, TranscriptSubtitles::ExportError> text =
                format == MeetingExportFormat::srt ? SpeakerSubtitles::srt(meeting, yourName)
                                                   : SpeakerSubtitles::vtt(meeting, yourName);
            if (!text) return std::unexpected(text.error().message());
            return replaced(environment.files, destination, *text);
        }
    }
    return {};
}

}  // namespace nolt::MeetingFileExport
