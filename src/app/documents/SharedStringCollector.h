// Collects a workbook's shared strings: the "t" text of each "si" item joined without
// separators, untrimmed, one value per item (empty ones too, so that cell indices stay aligned).
//
// One collector per part; one thread.
#pragma once

#include "app/documents/XMLEventHandler.h"

#include <string>
#include <vector>

namespace nolt {

class SharedStringCollector final : public XMLEventHandler {
public:
    std::vector<std::string> values;

    void elementStarted(std::string_view name, std::span<const Attribute> attributes) override;
    void charactersFound(std::string_view characters) override;
    void elementEnded(std::string_view name) override;

private:
    std::string current_;
    bool inItem_ = false;
    bool inText_ = false;
};

}  // namespace nolt
