/*
 * Follows the XML events of a worksheet and writes a line as each cell closes. Opening a cell
 * records its reference and type and empties both buffers; text then goes to the value or the
 * inline buffer according to the open element. The type is interpreted at the closing tag, when
 * the text is complete.
 */
#include "app/documents/SheetCollector.h"

#include "app/documents/OfficeCollectedLines.h"
#include "core/text/Whitespace.h"

#include <charconv>

namespace nolt {

namespace {

// A decimal integer with an optional sign and nothing else.
std::optional<long long> integer(std::string_view text) {
    // The number parser accepts a leading minus but not a plus, so the plus is removed first.
    if (text.starts_with('+')) text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

void SheetCollector::elementStarted(std::string_view name, std::span<const Attribute> attributes) {
    const std::string_view local = localName(name);
    if (local == "c") {
        // A cell without a reference is labelled "Cell"; one without a type falls through to its
        // stored value.
        reference_ = attribute(attributes, "r").value_or("Cell");
        cellType_ = attribute(attributes, "t").value_or("");
        value_.clear();
        inline_.clear();
    } else if (local == "v") {
        inValue_ = true;
    } else if (local == "t" && cellType_ == "inlineStr") {
        inInline_ = true;
    }
}

void SheetCollector::charactersFound(std::string_view characters) {
    if (inValue_) value_.append(characters);
    if (inInline_) inline_.append(characters);
}

void SheetCollector::elementEnded(std::string_view name) {
    const std::string_view local = localName(name);
    if (local == "v") {
        inValue_ = false;
    } else if (local == "t") {
        inInline_ = false;
    } else if (local == "c") {
        const std::string text = cellText();
        const std::string_view trimmed = Whitespace::trimmed(text);
        if (!trimmed.empty()) {
            OfficeCollectedLines::add(lines, storedCharacters_, reference_ + ": " + std::string(trimmed));
        }
    }
}

std::string SheetCollector::cellText() const {
    if (cellType_ == "s") {
        const std::optional<long long> index = integer(value_);
        // The sign is tested before the unsigned comparison, where a negative index would turn
        // into a huge one. With three shared strings, indices 0 to 2 are valid; "3" or "abc" gives
        // an empty text and so no line.
        if (!index || *index < 0 || static_cast<unsigned long long>(*index) >= shared_.size()) return {};
        return shared_[static_cast<std::size_t>(*index)];
    }
    if (cellType_ == "inlineStr") return inline_;
    if (cellType_ == "b") return value_ == "1" ? "TRUE" : "FALSE";
    return value_;
}

}  // namespace nolt
