/*
 * Extracts searchable text from Word, PowerPoint and Excel archives. The directory is first
 * reduced to the parts of interest, keyed by path; a Document then inflates and parses them one at
 * a time and adds up their bytes against a shared limit. Slides and sheets are put in order and
 * labelled before their text is collected, and a workbook's shared strings are parsed before its
 * sheets. The first error in any step ends the whole extraction without text, and extract() turns
 * it into a note.
 */
#include "app/documents/OfficeMaterialText.h"

#include "app/documents/ParagraphCollector.h"
#include "app/documents/PartReferenceCollector.h"
#include "app/documents/RelationshipCollector.h"
#include "app/documents/SharedStringCollector.h"
#include "app/documents/SheetCollector.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf16.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "handoff/ZipArchiveReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <expected>
#include <map>
#include <vector>

namespace nolt::OfficeMaterialText {

namespace {

// Only oversizedPart has a note of its own; failed() gives the others the same one.
enum class IndexError { missingPart, duplicatePart, oversizedPart, invalidXML, badChecksum };

template <class T>
using Result = std::expected<T, IndexError>;

// Compared with the whole directory, so entries that would be ignored count too.
constexpr std::size_t kMaximumEntries = 10'000;
// Holds for one part, first for its declared size and again for what inflates; exactly this many
// bytes pass.
constexpr std::uint64_t kMaximumPartBytes = 6'000'000;
// Holds for the sum of the parts read from one file, the lists and shared strings included.
constexpr std::uint64_t kMaximumDocumentBytes = 15'000'000;
constexpr std::size_t kMaximumParts = 100;
constexpr std::size_t kSheetNameCharacters = 80;

constexpr std::string_view kEmptyNote = "No searchable text found in this Office file; the original is still attached.";
constexpr std::string_view kUnreadableNote =
    "Could not read searchable text from this Office file; the original is still attached.";
constexpr std::string_view kOversizedNote =
    "Office text exceeds the local indexing limit; the original file is still attached.";

constexpr std::string_view kSlidePrefix = "ppt/slides/slide";
constexpr std::string_view kSheetPrefix = "xl/worksheets/sheet";
// Together with the numbered slides and sheets, these are the entries that can be opened; isKept()
// drops the rest of the archive unread.
constexpr std::string_view kKnownPaths[] = {
    "word/document.xml", "ppt/presentation.xml",       "ppt/_rels/presentation.xml.rels",
    "xl/workbook.xml",   "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml"};

using Entry = CaptureArchiveEntry;
using Parts = std::map<std::string, Entry, std::less<>>;

// Where a presentation or workbook lists its slides or sheets.
struct PartList {
    std::string_view metadataPath;
    std::string_view relationshipsPath;
    // The element that PartReferenceCollector is told to look for in the metadata part.
    std::string_view itemName;
    std::string_view prefix;
    // The folder put before a relationship target that does not start with a slash.
    std::string_view packageRoot;
    std::string_view kind;
};

constexpr PartList kSlides{
    "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels", "sldId", kSlidePrefix, "ppt", "Slide"};
constexpr PartList kSheets{"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "sheet", kSheetPrefix, "xl", "Sheet"};

struct LabelledPart {
    std::string label;
    Entry entry;
};

// The number of "<prefix><N>.xml", N written in its own plain decimal form and at least 1.
std::optional<std::uint64_t> partNumber(std::string_view path, std::string_view prefix) {
    constexpr std::string_view suffix = ".xml";
    // The <= also turns away a path with nothing between prefix and suffix, so `digits.front()`
    // below has a character to read.
    if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    // Refusing a leading zero gives each number one spelling: "slide1.xml" passes, "slide01.xml"
    // and "slide0.xml" do not.
    if (digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits alone can still exceed 64 bits; such a path counts as having no number.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

bool isKept(std::string_view path) {
    return std::find(std::begin(kKnownPaths), std::end(kKnownPaths), path) != std::end(kKnownPaths) ||
           partNumber(path, kSlidePrefix) || partNumber(path, kSheetPrefix);
}

[[nodiscard]] Result<Parts> partsOf(const std::vector<Entry>& entries) {
    if (entries.size() > kMaximumEntries) return std::unexpected(IndexError::oversizedPart);
    Parts parts;
    for (const Entry& entry : entries) {
        if (entry.type != Entry::Type::file || !isKept(entry.path)) continue;
        // With two entries of one path it would be unclear which holds the text, so the file is
        // refused. Repeated paths among ignored entries do no harm, as they are skipped first.
        if (!parts.emplace(entry.path, entry).second) return std::unexpected(IndexError::duplicatePart);
    }
    return parts;
}

// "UTF-8, or else UTF-16", as XML allows.
std::optional<std::string> decoded(std::string bytes) {
    if (Utf8::isValid(bytes)) return bytes;
    return Utf16::decoded(bytes);
}

// One document being read: the archive and the bytes its parts have used so far.
class Document {
public:
    // Keeps a reference, so the archive has to outlive the document.
    explicit Document(const ZipArchiveReader& archive) : archive_(archive) {}

    Result<std::string> read(const Entry& entry) {
        // The middle test keeps the subtraction after it from wrapping, since consumed_ can pass
        // the limit. It counts real bytes: with 14,000,000 used, a part that declares 500,000 but
        // inflates to 6,000,000 is accepted and leaves 20,000,000, and the next read is refused
        // here.
        if (entry.declaredSize > kMaximumPartBytes || consumed_ > kMaximumDocumentBytes ||
            entry.declaredSize > kMaximumDocumentBytes - consumed_) {
            return std::unexpected(IndexError::oversizedPart);
        }
        std::string bytes;
        bytes.reserve(entry.declaredSize);
        bool oversized = false;
        // The declared size may lie: the bound holds for what actually inflates.
        const auto read = archive_.read(entry.index, [&](std::string_view chunk) {
            if (bytes.size() + chunk.size() > kMaximumPartBytes) {
                oversized = true;
                return false;
            }
            bytes.append(chunk);
            return true;
        });
        // Tested before the read's own result, so a part stopped by the size bound is reported as
        // oversized whatever the reader returns.
        if (oversized) return std::unexpected(IndexError::oversizedPart);
        // A corrupt stream or a CRC-32 that disagrees with the directory.
        if (!read) return std::unexpected(IndexError::badChecksum);
        consumed_ += bytes.size();
        return bytes;
    }

    template <class Collector>
    Result<void> parse(const Entry& entry, Collector& collector) {
        Result<std::string> bytes = read(entry);
        if (!bytes) return std::unexpected(bytes.error());
        const std::optional<std::string> text = decoded(std::move(*bytes));
        // A document type declaration could declare entities; none is accepted.
        if (!text || text->find("<!DOCTYPE") != std::string::npos || !collector.parse(*text)) {
            return std::unexpected(IndexError::invalidXML);
        }
        return {};
    }

    template <class Collector>
    Result<std::string> text(const Entry& entry, Collector&& collector) {
        // The collector's lines are used only after a complete parse; text gathered before an
        // error is dropped.
        if (auto parsed = parse(entry, collector); !parsed) return std::unexpected(parsed.error());
        return fmt::format("{}", fmt::join(collector.lines, "\n"));
    }

private:
    const ZipArchiveReader& archive_;
    std::uint64_t consumed_ = 0;
};

std::vector<LabelledPart> numberedParts(const Parts& parts, const PartList& list) {
    std::vector<std::pair<std::uint64_t, Entry>> numbered;
    for (const auto& [path, entry] : parts) {
        if (const auto number = partNumber(path, list.prefix)) numbered.emplace_back(*number, entry);
    }
    // The map is ordered by characters, which puts "slide10.xml" before "slide2.xml"; sorting by
    // number restores 2 before 10.
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LabelledPart> labelled;
    for (auto& [number, entry] : numbered) {
        labelled.push_back({fmt::format("{} {}", list.kind, number), std::move(entry)});
    }
    return labelled;
}

std::string labelOf(const PartList& list, const std::optional<std::string>& name, std::size_t position) {
    if (list.kind == "Sheet" && name) {
        std::string flat = *name;
        // A line break in the name would split the "[label]" line that blocks() writes.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        const std::string_view trimmed = Whitespace::trimmed(flat);
        // A name that is blank after trimming falls through to the position, as do slides and
        // sheets without a name.
        if (!trimmed.empty()) return fmt::format("Sheet {}", Graphemes::prefix(trimmed, kSheetNameCharacters));
    }
    return fmt::format("{} {}", list.kind, position);
}

// The slides or sheets in the order the package lists them, else by their file numbers.
[[nodiscard]] Result<std::vector<LabelledPart>> orderedParts(const Parts& parts, Document& document,
                                                             const PartList& list) {
    const auto metadata = parts.find(list.metadataPath);
    const auto relationshipsPart = parts.find(list.relationshipsPath);
    // File numbers serve only when one of the two lists is absent. A list that is present but
    // cannot be parsed fails the document instead.
    if (metadata == parts.end() || relationshipsPart == parts.end()) return numberedParts(parts, list);
    PartReferenceCollector references{std::string(list.itemName)};
    if (auto parsed = document.parse(metadata->second, references); !parsed) return std::unexpected(parsed.error());
    RelationshipCollector relationships;
    if (auto parsed = document.parse(relationshipsPart->second, relationships); !parsed) {
        return std::unexpected(parsed.error());
    }
    std::vector<LabelledPart> labelled;
    for (const PartReferenceCollector::Reference& reference : references.references) {
        const auto target = relationships.targets.find(reference.id);
        // An unresolved reference fails the document rather than leaving a gap in its text.
        if (target == relationships.targets.end()) return std::unexpected(IndexError::missingPart);
        // Both "/ppt/slides/slide3.xml" and "slides/slide3.xml" become "ppt/slides/slide3.xml",
        // the form of the map's keys.
        const std::string path = target->second.starts_with('/')
                                     ? target->second.substr(1)
                                     : fmt::format("{}/{}", list.packageRoot, target->second);
        const auto part = parts.find(path);
        // The number test confines a target to its own kind: a presentation cannot list a
        // worksheet, though that part may be in the map.
        if (!partNumber(path, list.prefix) || part == parts.end()) return std::unexpected(IndexError::missingPart);
        // The label counts places in the list, not file numbers: slide7.xml listed first is "Slide
        // 1". In numberedParts() the same file would be "Slide 7".
        labelled.push_back({labelOf(list, reference.name, labelled.size() + 1), part->second});
    }
    return labelled;
}

struct Assembled {
    std::string text;
    std::size_t laterParts = 0;
};

// "[label]\n<text>" for each of the first 100 parts that has text, joined by blank lines.
template <class MakeCollector>
[[nodiscard]] Result<Assembled> blocks(const std::vector<LabelledPart>& parts, Document& document,
                                       MakeCollector&& makeCollector) {
    std::vector<std::string> blocks;
    // With 130 parts, 100 are read and laterParts becomes 30. Parts without text still use up
    // places among the 100.
    const std::size_t read = std::min(parts.size(), kMaximumParts);
    for (std::size_t i = 0; i < read; ++i) {
        // A new collector for each part keeps the lines of one from running into the next.
        Result<std::string> text = document.text(parts[i].entry, makeCollector());
        if (!text) return std::unexpected(text.error());
        if (!text->empty()) blocks.push_back(fmt::format("[{}]\n{}", parts[i].label, *text));
    }
    return Assembled{fmt::format("{}", fmt::join(blocks, "\n\n")), parts.size() - read};
}

[[nodiscard]] Result<Assembled> assembled(const Parts& parts, Document& document, std::string_view fileType) {
    if (fileType == "docx") {
        const auto body = parts.find("word/document.xml");
        if (body == parts.end()) return std::unexpected(IndexError::missingPart);
        Result<std::string> text = document.text(body->second, ParagraphCollector());
        if (!text) return std::unexpected(text.error());
        return Assembled{std::move(*text), 0};
    }
    const bool workbook = fileType == "xlsx";
    // Every type other than docx and xlsx is read as a presentation, so the caller has to pass one
    // of the three.
    Result<std::vector<LabelledPart>> ordered = orderedParts(parts, document, workbook ? kSheets : kSlides);
    if (!ordered) return std::unexpected(ordered.error());
    if (ordered->empty()) return std::unexpected(IndexError::missingPart);
    if (!workbook) return blocks(*ordered, document, [] { return ParagraphCollector(); });
    SharedStringCollector shared;
    // The part is optional: without it the sheets are read with the values of an unused collector.
    if (const auto strings = parts.find("xl/sharedStrings.xml"); strings != parts.end()) {
        if (auto parsed = document.parse(strings->second, shared); !parsed) return std::unexpected(parsed.error());
    }
    // The lambda refers to `shared`, which stays alive because blocks() finishes all sheets before
    // it returns.
    return blocks(*ordered, document, [&shared] { return SheetCollector(shared.values); });
}

MeetingMaterialText::Extraction failed(IndexError error) {
    return {std::nullopt, std::string(error == IndexError::oversizedPart ? kOversizedNote : kUnreadableNote)};
}

}  // namespace

MeetingMaterialText::Extraction extract(const std::filesystem::path& file, std::string_view fileType) {
    auto archive = ZipArchiveReader::open(file);
    if (!archive) return {std::nullopt, std::string(kUnreadableNote)};
    const auto entries = archive->entries();
    if (!entries) return {std::nullopt, std::string(kUnreadableNote)};
    const Result<Parts> parts = partsOf(*entries);
    if (!parts) return failed(parts.error());
    // Declared after the archive it refers to, and made anew for each file so that the byte count
    // starts at 0.
    Document document(*archive);
    const Result<Assembled> result = assembled(*parts, document, fileType);
    if (!result) return failed(result.error());

    // finish() sets the first sentence of the note, and the sentences below are added behind it.
    MeetingMaterialText::Extraction extraction = MeetingMaterialText::finish(result->text, kEmptyNote);
    const bool workbook = fileType == "xlsx";
    // Added even when no text was found, since the parts left unread may hold some.
    if (result->laterParts > 0) {
        // The plural verb stays for one part, as the note has always read.
        extraction.note += fmt::format(" {} later {}{} were not indexed.", result->laterParts,
                                       workbook ? "sheet" : "slide", result->laterParts == 1 ? "" : "s");
    }
    // Needs text, as a warning about formula results would mean nothing without any.
    if (workbook && extraction.text) {
        extraction.note += " Formula results come from saved workbook values; open the file to verify them.";
    }
    return extraction;
}

}  // namespace nolt::OfficeMaterialText
