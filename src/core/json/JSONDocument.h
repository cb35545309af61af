// A parsed JSON text, kept in the parser's compact form, and the entry to the strict reader:
// root() gives a JSONElement, and the objects and lists below it are views into this document
// (no copies). Parsing refuses malformed or truncated text, invalid UTF-8, nesting beyond the
// depth limit and numbers beyond the range of a double; integers beyond 64 bits are kept as
// the nearest double. Of repeated keys in an object, lookups and conversions use the first
// (JSONObject.h).
//
// Move-only (it owns the parsed form); views into it stay valid across a move. Any thread;
// a document is not shared between threads while one of them moves or destroys it.
#pragma once

#include "core/base/TextSpareRoom.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONObject.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace nolt {

class JSONDocument {
public:
    // Values nested deeper than this are refused, so that a hostile file cannot exhaust the
    // stack of the recursive code that walks values.
    static constexpr std::size_t kDefaultMaxDepth = 512;
    // The spare room past a text's end that lets parseTaking and parseInPlace read it in place.
    static constexpr std::size_t kSpareRoom = kTextSpareRoom;

    // Parses UTF-8 JSON text. `maxDepth` counts levels of values: the top-level value is at
    // level 1 and the members or elements of a value at level n are at level n + 1, so 1 allows
    // "7", "[]" and "{}" but not "[7]", and 2 allows "[7]" and "[[]]" but not "[[7]]". The text
    // is copied; the caller's buffer need not outlive the call.
    [[nodiscard]] static std::expected<JSONDocument, JSONError> parse(std::string_view text,
                                                                      std::size_t maxDepth = kDefaultMaxDepth);
    // The same, taking the text: it is parsed where it lies (moved once only when it lacks the
    // parser's spare room past its end) and released before this returns, so that a large
    // document is never held as text, as a copy and as its parsed form at once.
    [[nodiscard]] static std::expected<JSONDocument, JSONError> parseTaking(std::string text,
                                                                            std::size_t maxDepth = kDefaultMaxDepth);
    // The same for a text the caller keeps: parsed where it lies when its buffer has the
    // parser's spare room past its end (FileSystem's whole-file reads leave it), else copied as
    // parse does.
    [[nodiscard]] static std::expected<JSONDocument, JSONError> parseInPlace(const std::string& text,
                                                                             std::size_t maxDepth = kDefaultMaxDepth);

    JSONDocument(JSONDocument&&) noexcept;
    JSONDocument& operator=(JSONDocument&&) noexcept;
    JSONDocument(const JSONDocument&) = delete;
    JSONDocument& operator=(const JSONDocument&) = delete;
    ~JSONDocument();

    JSONElement root() const noexcept { return JSONElement(tape_, JSONTape::kRoot); }

    // While one lives on a thread, a document that thread destroys leaves its parsed form for
    // the thread's next parse, so a run of parses (a library's load) allocates the tape and
    // strings once instead of once a document: for a meeting of 17 KB that is 170 KB of fresh
    // memory a document, faulted in page by page. The kept form goes with the thread's last
    // one, so no thread holds it once the run is over. Only on the thread that made it.
    class ReusedBuffers {
    public:
        ReusedBuffers();
        ReusedBuffers(const ReusedBuffers&) = delete;
        ReusedBuffers& operator=(const ReusedBuffers&) = delete;
        ~ReusedBuffers();
    };

private:
    struct Parsed;
    // `padded`: `text` is followed by the parser's spare room, and is read in place.
    static std::expected<JSONDocument, JSONError> parse(std::string_view text, std::size_t maxDepth, bool padded);
    explicit JSONDocument(std::unique_ptr<Parsed> parsed) noexcept;
    // The calling thread's kept parsed form (ReusedBuffers), and how many scopes live on it.
    static std::unique_ptr<Parsed>& spare();
    static int& reuseScopes();

    std::unique_ptr<Parsed> parsed_;
    const JSONTape* tape_;  // inside *parsed_, so that views survive a move of the document
};

}  // namespace nolt
