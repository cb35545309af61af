// A JSON object too large to hold parsed whole, walked a member at a time. A JSONDocument holds
// about 1.3 bytes of parsed form for each byte of text, beside the text; the walk holds about
// 0.2, its index of the text's structure. Each member's value is handed as its text, for the
// caller to parse what it keeps; the list under one key is handed instead as runs of
// consecutive elements, each parsed as a list of its own, so that its whole parsed form never
// exists at once.
//
// Of repeated keys the first is the member (as JSONObject reads it): later members under the
// split list's key are checked and left out.
//
// Stateless; any thread. The views handed are valid during the call that hands them (member
// texts: while `text` lives).
#pragma once

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace nolt::JSONObjectPieces {

struct Handlers {
    // Each member but the split list, in order: its key (unescaped) and its value's text without
    // the white space around it, unchecked (parse it to check it). False stops the walk.
    std::function<bool(std::string_view key, std::string_view value)> member;
    // The split list's element count, once, before its first run.
    std::function<void(std::size_t elements)> listSize;
    // Each run of up to `elementsAPiece` consecutive elements of the split list, parsed at the
    // depth they have in the whole text. False stops the walk.
    std::function<bool(JSONArray elements)> piece;
};

// Walks the object in `text`, handing the first member under `listKey` that holds a list as
// pieces. `text` must be followed by the parser's spare room (FileSystem's whole-file reads
// leave it). True when the text is one object, with nothing but white space after it, whose
// structure holds and whose pieces parse; false as soon as anything does not (the handlers may
// have been called by then), or when the text lacks the spare room. On false, read the text
// whole: that says what is wrong with it.
bool walk(const std::string& text, std::string_view listKey, std::size_t elementsAPiece, const Handlers& handlers,
          std::size_t maxDepth = JSONDocument::kDefaultMaxDepth);

}  // namespace nolt::JSONObjectPieces
