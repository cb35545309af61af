// The text of one meeting's exported Markdown note: its front-matter lines (dates, template,
// folder, tags, audio sources, speakers, writing model, capture health, consent, evidence
// counts, identity) and its body (the AI notes with a mark after every statement saying
// whether a person confirmed it against the recording, decisions and actions, the person's own
// notes, questions with numbered sources, the transcript with time links into the copied
// recordings, recording health, recordings and attachments). It touches no file and depends only
// on its inputs, so the same meeting renders to the same bytes again.
//
// Any thread; one renderer is used by one thread.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/exports/MarkdownExportOptions.h"
#include "app/exports/MarkdownVaultExport.h"
#include "core/model/EvidenceClaim.h"
#include "core/model/Meeting.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/text/TimeZone.h"

namespace nolt::MarkdownVaultExport {

class Renderer {
public:
    Renderer(const Meeting& meeting, Layout layout, MarkdownExportOptions options);

    std::vector<std::string> frontMatter(std::string_view appVersion, const TimeZone& timeZone) const;
    // Begins with "# " and ends with "\n".
    std::string body() const;

    std::size_t unverifiedCount() const;
    std::string marker(const EvidenceClaim& claim) const;
    // The notes with each statement's mark on the line that holds it.
    std::string annotatedNotes() const;

private:
    std::vector<std::string> captureConcerns() const;
    std::string templateTag() const;
    std::string questionsSection() const;
    std::string transcriptSection() const;
    std::string recordingsSection() const;
    std::string path(std::string_view folder, std::string_view file) const;
    std::optional<std::string> timeLink(const TranscriptSegment& passage) const;
    std::string clockOf(const TranscriptSegment& passage) const;
    std::string speakerLabel(const TranscriptSegment& passage) const;
    std::string annotated(std::string_view line, std::size_t count, std::size_t& cursor) const;

    const Meeting& meeting_;
    Layout layout_;
    MarkdownExportOptions options_;
    std::vector<EvidenceClaim> claims_;
    std::map<std::string, TranscriptSegment> confirmed_;
    std::vector<TranscriptSegment> ordered_;
    SpeakerRoster roster_;
};

// A YAML double-quoted scalar.
std::string yaml(std::string_view text);
// "Mic", "System audio", "Imported", else the raw text capitalized.
std::string sourceLabel(const AudioArtifact::Source& source);
std::string obsidianTag(std::string_view tag);

}  // namespace nolt::MarkdownVaultExport
