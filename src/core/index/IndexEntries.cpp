/*
 * Turns one meeting into the flat sequence of texts the full-text index stores, and holds two
 * helpers for that storage. The work is done by each(), which walks the meeting's parts in a fixed
 * order and passes them through a Builder that trims them and drops the empty ones; of() is the
 * same walk collected into a list. Long attachment text goes through chunks() first, so that one
 * attachment becomes several entries of bounded size.
 */
#include "core/index/IndexEntries.h"

#include "core/json/JSONStyle.h"
#include "core/json/JSONWriter.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

namespace nolt::IndexEntries {

namespace {

// Characters an attachment text piece holds.
constexpr std::size_t kAttachmentPiece = 1200;

using Kind = LibraryIndex::EntryKind;

class Builder {
public:
    // The callback is held by reference, so it has to outlive the builder; in each() both last for
    // the one call.
    explicit Builder(const std::function<void(Entry)>& take) : take_(take) {}
    void add(Kind kind, std::string_view text, std::optional<std::string> ref = std::nullopt,
             std::optional<std::string_view> state = std::nullopt, std::optional<double> seconds = std::nullopt,
             std::optional<std::string> source = std::nullopt) {
        // Trimming gives a narrower view of the same characters, so nothing is copied and the
        // entry's text stays tied to the caller's storage. Callers may pass empty or blank text
        // freely, because this is where such text is dropped.
        const std::string_view trimmed = Whitespace::trimmed(text);
        if (!trimmed.empty()) {
            take_(Entry{kind, trimmed, std::move(ref), state, seconds, std::move(source)});
        }
    }

private:
    const std::function<void(Entry)>& take_;
};

}  // namespace

std::vector<Entry> of(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims) {
    std::vector<Entry> list;
    // The null passages argument matters here: texts taken from a held piece would dangle once
    // that piece is gone, while the meeting's own passages live as long as the meeting.
    each(meeting, claims, nullptr, [&list](Entry entry) { list.push_back(std::move(entry)); });
    return list;
}

void each(const LibraryMeeting& meeting, const std::vector<IndexedClaim>& claims,
          const LibraryIndex::HeldPassages* passages, const std::function<void(Entry)>& take) {
    Builder entries(take);
    entries.add(Kind::title, meeting.title);
    for (const std::string& tag : meeting.tags) {
        entries.add(Kind::tag, tag);
    }
    for (const IndexedClaim& claim : claims) {
        entries.add(Kind::claim, claim.text, fmt::format("{}", claim.order), IndexedClaim::stateText(claim.state),
                    std::nullopt, std::string(IndexedClaim::kindText(claim.kind)));
    }
    entries.add(Kind::notes, meeting.enhancedNotes);
    // Every line-break character separates on its own, so "\r\n" leaves an empty line that
    // still takes a number.
    const std::vector<std::string_view> lines = Whitespace::split(meeting.roughNotes, Whitespace::Set::newline);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // The line's position is its ref, counted before blank lines are dropped: "a\n\nb" yields
        // refs 0 and 2, so a ref still finds its line in the untouched notes.
        entries.add(Kind::roughNote, lines[index], fmt::format("{}", index));
    }
    const auto addPassages = [&](const std::vector<LibraryMeeting::Passage>& list) {
        for (const LibraryMeeting::Passage& passage : list) {
            entries.add(Kind::passage, passage.text, passage.id.text(), std::nullopt, meeting.meetingSeconds(passage),
                        passage.source);
        }
    };
    if (passages == nullptr) {
        addPassages(meeting.passages);
    } else {
        for (std::size_t first = 0; first < passages->count; first += kPassagePiece) {
            // The piece lasts until this statement ends, which covers the callbacks for its
            // entries. With 2500 held passages the pieces start at 0, 1024 and 2048.
            addPassages(passages->piece(first, kPassagePiece));
        }
    }
    entries.add(Kind::transcript, meeting.transcript);
    for (const LibraryMeeting::Question& question : meeting.questions) {
        const std::string ref = question.id.text();
        entries.add(Kind::question, question.question, ref);
        entries.add(Kind::answer, question.answer, ref, IndexedClaim::stateText(IndexedClaim::State::unverified));
    }
    for (const LibraryMeeting::Attachment& attachment : meeting.attachments) {
        const std::string ref = attachment.id.text();
        entries.add(Kind::attachmentName, attachment.displayName, ref);
        // A missing caption becomes an empty view, which add() discards. The suffix on the source
        // tells a caption hit from a hit in the extracted text, as both share the same kind and
        // ref.
        entries.add(Kind::attachmentText,
                    attachment.caption ? std::string_view(*attachment.caption) : std::string_view(), ref, std::nullopt,
                    std::nullopt, attachment.displayName + " caption");
        if (attachment.extractedText) {
            for (const std::string_view piece : chunks(*attachment.extractedText, kAttachmentPiece)) {
                entries.add(Kind::attachmentText, piece, ref, std::nullopt, std::nullopt, attachment.displayName);
            }
        }
    }
}

std::vector<std::string_view> chunks(std::string_view text, std::size_t size) {
    std::vector<std::string_view> pieces;
    // A size of 0 has to stop here: the cutting loop below would take prefixes of no characters
    // and never shorten the rest.
    if (text.empty() || size == 0) {
        return pieces;
    }
    // The running piece is a stretch of `text` from `start` to `end`, holding `length`
    // characters; it is empty while `length` is 0.
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t length = 0;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const std::size_t feed = text.find('\n', lineStart);
        const std::size_t lineEnd = feed == std::string_view::npos ? text.size() : feed;
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const std::size_t lineLength = Graphemes::count(line);
        // Closes the running piece when this line would overfill it. With size 10 and lines of 4,
        // 4 and 4 characters, the third would make 12, so the first two go out as one piece and
        // the third starts the next.
        if (length > 0 && length + lineLength > size) {
            pieces.push_back(text.substr(start, end - start));
            length = 0;
        }
        // The running piece was already closed above, since a line longer than the size cannot fit
        // beside anything. With size 1200, a line of 2500 characters gives 1200, 1200 and 100; the
        // last 100 do not join the next line, because length stays 0.
        if (lineLength > size) {
            std::string_view rest = line;
            while (!rest.empty()) {
                const std::string_view piece = Graphemes::prefix(rest, size);
                pieces.push_back(piece);
                rest.remove_prefix(piece.size());
            }
        } else if (length == 0) {
            // An empty line does not start a piece: it vanishes.
            start = lineStart;
            end = lineEnd;
            length = lineLength;
        } else {
            // The piece grows as one stretch of the original text, so the line feeds and blank
            // lines between its lines stay in it without being counted.
            end = lineEnd;
            length += lineLength;
        }
        if (feed == std::string_view::npos) {
            break;
        }
        lineStart = feed + 1;
    }
    if (length > 0) {
        pieces.push_back(text.substr(start, end - start));
    }
    return pieces;
}

std::string encodeTags(const std::vector<std::string>& tags) {
    JSONWriter writer(JSONStyle::compact);
    writer.beginArray();
    for (const std::string& tag : tags) {
        writer.string(tag);
    }
    writer.endArray();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    // The fallback is itself a valid JSON array, so a reader of the stored column can parse it
    // like other tag lists.
    return text ? std::move(*text) : std::string("[]");
}

}  // namespace nolt::IndexEntries
