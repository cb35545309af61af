// Reads the text of a meeting's attachment (a document or image) through the app's one
// material indexer. The meeting's files ask it; the window's parts answer it (WindowParts,
// over the local material indexer).
//
// Threads: main thread; the reading itself runs where the indexer runs it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/async/Task.h"

namespace nolt {

class MaterialReader {
public:
    // What reading an attachment gives: its text, or a note saying why there is none.
    struct MaterialText {
        std::optional<std::string> text;
        std::optional<std::string> note;
    };

    virtual ~MaterialReader() = default;

    virtual Task<MaterialText> extract(std::filesystem::path file) = 0;
};

}  // namespace nolt
