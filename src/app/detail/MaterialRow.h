// One material of a meeting as its row in the notes column shows it: a thumbnail for an image
// whose file is there (the "doc" symbol otherwise), the name that opens the file, the size or
// "Missing", "Details", the state of local text reading ("Indexing…", the green symbol once text
// was read, or "Index text" with the last attempt's note as help), "Remove", then the caption,
// the moment a photo was taken and "Listen at …" for a linked recording moment ("Linked audio
// unavailable" when it cannot play). "Details", "Index text" and "Remove" wait while the
// window's action gate is shut; opening and listening do not.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"

namespace nolt {

struct MaterialRow {
    enum class Indexing { running, indexed, offered, none };

    static constexpr std::string_view detailsHelp = "Edit caption and link this material to a saved audio moment";

    UUID id;
    std::string name;
    bool fileExists = false;
    // The file to make a thumbnail of: an image whose file is there.
    std::optional<std::filesystem::path> thumbnail;
    std::string size;
    bool detailsEnabled = false;
    Indexing indexing = Indexing::none;
    std::string indexingHelp;
    bool indexEnabled = false;
    bool removeEnabled = false;
    std::optional<std::string> caption;
    std::optional<std::string> photoMoment;
    // "Listen at 01:25" for a linked moment, which plays while `listenEnabled`.
    std::optional<std::string> listen;
    bool listenEnabled = false;

    // `file`: the material's file when its stored path is safe and a file is there.
    static MaterialRow of(const MeetingAttachment& attachment, const Meeting& meeting,
                          const std::optional<std::filesystem::path>& file, const MeetingActivity& activity);

    bool operator==(const MaterialRow&) const = default;
};

}  // namespace nolt
