// Collects the cells of one worksheet as "<reference>: <text>" lines, in document order: a
// shared-string cell shows its string, an inline-string cell its inline text, a boolean TRUE or
// FALSE, and every other cell its stored value (a formula's saved result, never the formula).
// Empty cells give no line; lines stop once 40,000 characters are kept.
//
// Reads the shared strings it is given; one collector per part; one thread.
#pragma once

#include "app/documents/XMLEventHandler.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nolt {

class SheetCollector final : public XMLEventHandler {
public:
    // `shared` must outlive the collector.
    explicit SheetCollector(const std::vector<std::string>& shared) : shared_(shared) {}

    std::vector<std::string> lines;

    void elementStarted(std::string_view name, std::span<const Attribute> attributes) override;
    void charactersFound(std::string_view characters) override;
    void elementEnded(std::string_view name) override;

private:
    std::string cellText() const;

    const std::vector<std::string>& shared_;
    std::string reference_;
    std::string cellType_;
    std::string value_;
    std::string inline_;
    bool inValue_ = false;
    bool inInline_ = false;
    std::size_t storedCharacters_ = 0;
};

}  // namespace nolt
