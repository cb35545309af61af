/*
 * Writes one story chapter as a Markdown text and as a self-contained HTML page that refer to
 * clips and photos by relative file names. Both number the chapter's sources and photos by their
 * position in the list, so the files beside the document must be named with clipName() and
 * photoName() for the same positions. The HTML passes the chapter's and the meeting's text through
 * escaped() before it enters the page.
 */
#include "app/playback/StoryChapterDocuments.h"

#include <algorithm>
#include <cstdio>

#include "app/playback/SavedRecordingGroup.h"
#include "core/text/AudioTimeText.h"

namespace nolt::StoryChapterDocuments {

namespace {

constexpr std::string_view kMarkdownFooter =
    "Reviewed sharing copy from Nolt. Chapter text and captions are person-reviewed context; passage text is a "
    "transcription. Listen to the clips to check quotes. Only the selected ranges are included, without added "
    "context. Original recordings stay in Nolt.";
// A separate text from the Markdown footer, so a change of wording has to be made in both. It
// enters the page without escaping and must stay free of markup characters.
constexpr std::string_view kHTMLFooter =
    "Reviewed sharing copy from Nolt. Chapter text and captions are person-reviewed context; passage text is a "
    "transcription. Listen to the clips to check quotes. Only selected ranges are included, without added "
    "context. Original recordings stay in Nolt.";
// The text class keeps line breaks through pre-wrap, which is why the page can insert bodies,
// passages and captions without turning their newlines into tags.
constexpr std::string_view kStyle =
    "body{margin:2rem auto;padding:0 1rem;max-width:760px;font:18px/1.6 "
    "system-ui;color:#302630;background:#fbfaf7}h1{line-height:1.2}section,figure{margin:2rem 0;padding:1rem;"
    "border:1px solid #d9d2d7;border-radius:12px}img{max-width:100%;height:auto}audio{width:100%}.text{white-"
    "space:pre-wrap;overflow-wrap:anywhere}footer{font-size:14px;color:#655b62}";

// Positions count from 0 and names from 1: position 0 gives 01 and position 99 gives 100, as the
// width of two is only a minimum. The format must take exactly one size_t, and a name over 31
// characters would be cut.
std::string numbered(const char* format, std::size_t position) {
    char name[32];
    std::snprintf(name, sizeof name, format, position + 1);
    return name;
}

}  // namespace

std::string clipName(std::size_t position) { return numbered("clip-%02zu.m4a", position); }
std::string photoName(std::size_t position) { return numbered("photo-%02zu.jpg", position); }

std::string rangeText(double start, double end) {
    return AudioTimeText::clock(start) + "\u2013" + AudioTimeText::clock(end);
}

// A recording no longer in the meeting still gives the bare range, so the document can be written
// without it.
std::string rangeIn(const Meeting& meeting, const UUID& recordingID, double start, double end) {
    const auto recording = std::ranges::find(meeting.audio, recordingID, &AudioArtifact::id);
    if (recording == meeting.audio.end()) return rangeText(start, end);
    return rangeText(start, end) + " in " + SavedRecordingGroup::title(*recording);
}

// Handles each input character once, so the ampersands it writes are not escaped again. Both kinds
// of quote are covered, which makes the result fit for attribute values too. Bytes of multi-byte
// UTF-8 characters match no case and pass through whole.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The audio heading is written even for a chapter without sources, while the photo heading appears
// only when there are photos.
std::string markdown(const StoryChapter& chapter, const Meeting& meeting) {
    std::string text = "# " + chapter.title + "\n\n" + chapter.body + "\n\n## Selected audio\n";
    for (std::size_t i = 0; i < chapter.sources.size(); ++i) {
        const StoryChapterSource& source = chapter.sources[i];
        text += "\n[Audio " + std::to_string(i + 1) + "](" + clipName(i) + ") \u00b7 " +
                rangeIn(meeting, source.audioArtifactID, source.startSeconds, source.endSeconds) + "\n" + source.text +
                "\n";
    }
    if (!chapter.photos.empty()) text += "\n## Selected photos\n";
    for (std::size_t i = 0; i < chapter.photos.size(); ++i) {
        text += "\n![Photo " + std::to_string(i + 1) + "](" + photoName(i) + ")\n" + chapter.photos[i].caption + "\n";
    }
    text += "\n";
    text += kMarkdownFooter;
    text += "\n";
    return text;
}

std::string html(const StoryChapter& chapter, const Meeting& meeting) {
    const std::string title = escaped(chapter.title);
    std::string page =
        "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
        "content=\"width=device-width,initial-scale=1\">\n<meta http-equiv=\"Content-Security-Policy\" "
        "content=\"";
    // The policy stands ahead of the style and the media because a policy in a meta element does
    // not govern content that precedes it.
    page += contentSecurityPolicy;
    page += "\">\n<title>" + title + "</title><style>";
    page += kStyle;
    page += "</style></head><body>\n<h1>" + title + "</h1><div class=\"text\">" + escaped(chapter.body) + "</div>";
    for (std::size_t i = 0; i < chapter.sources.size(); ++i) {
        const StoryChapterSource& source = chapter.sources[i];
        // The range is escaped because it can contain a recording's label. The clip name needs no
        // escaping, being made from a fixed format and a number.
        page += "<section><h2>Audio " + std::to_string(i + 1) + "</h2><p>" +
                escaped(rangeIn(meeting, source.audioArtifactID, source.startSeconds, source.endSeconds)) +
                "</p><audio controls preload=\"none\" src=\"" + clipName(i) + "\"></audio><p class=\"text\">" +
                escaped(source.text) + "</p></section>";
    }
    for (std::size_t i = 0; i < chapter.photos.size(); ++i) {
        page += "<figure><img src=\"" + photoName(i) + "\" alt=\"Photo " + std::to_string(i + 1) +
                "\"><figcaption class=\"text\">" + escaped(chapter.photos[i].caption) + "</figcaption></figure>";
    }
    page += "\n<footer>";
    page += kHTMLFooter;
    page += "</footer></body></html>";
    return page;
}

}  // namespace nolt::StoryChapterDocuments
