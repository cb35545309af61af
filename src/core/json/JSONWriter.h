// The one JSON writer of the system: a streaming writer that produces the bytes of every JSON
// file and protocol line, in the JSONStyle the format asks for.
//
// Calls describe the value in order: beginObject, then key and a value for each member, then
// endObject; beginArray, values, endArray; exactly one top-level value. Keys are written in
// the caller's order, or sorted per object at any depth when the style says so. A sorted object
// is written straight out while its keys come in order; from its first key out of order its
// members are held until its end and sorted there, so callers that write their keys in order
// pay for no copies.
//
// Spelling, the same in every style:
// - strings: `\"`, `\\`, `\n`, `\r`, `\t`, `\b`, `\f`; other characters below U+0020 as
//   `\u00xx` in lower-case hex; "/" as the style says; everything else, non-ASCII included,
//   as raw UTF-8. A text (or key) that is not valid UTF-8 fails the write: it is never written.
// - numbers: a whole double of magnitude below 2^53 without fraction or exponent (5.0 is `5`,
//   -0.0 is `0`, so values that compare equal give the same bytes); any other double as the
//   shortest text that reads back to the same double (`0.1`, `1e-07`, `1e+21`). NaN and
//   infinities fail the write (never written as null). integer() writes 64-bit integers
//   exactly.
//
// Failures are sticky: after the first one every call does nothing and finish() returns it,
// so record writers need not check each call. Calls out of order (a value where a key is due,
// a key outside an object, unbalanced ends, a second top-level value) are programming errors:
// they assert in debug builds and fail the write otherwise.
//
// Not copyable or movable; one thread at a time.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONStyle.h"
#include "core/json/JSONValue.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class UUID;

class JSONWriter {
public:
    explicit JSONWriter(JSONStyle style = JSONStyle::compact);
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;

    // A whole value in one call.
    [[nodiscard]] static std::expected<std::string, JSONError> write(const JSONValue& value, JSONStyle style);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the open object.
    void key(std::string_view key);
    // The same for an identifier's canonical text, which needs no escape: documents key maps
    // by identifier, a people file by the twenty thousand.
    void key(const UUID& id);

    void string(std::string_view text);
    // An identifier's canonical text as a string: the bytes of string(id.text()), written
    // without looking for escapes, which its digits, letters and hyphens never need.
    void identifier(const UUID& id);
    void number(double number);
    void integer(std::int64_t number);
    void boolean(bool flag);
    void null();
    // A JSONValue as one value (its objects in key byte order, which every style accepts).
    void value(const JSONValue& value);

    // Room for about `bytes` more of output, for a writer of a value it knows to be large: the
    // output then grows in place instead of being copied at each doubling.
    void reserve(std::size_t bytes) { output_.reserve(output_.size() + bytes); }

    bool failed() const noexcept { return error_.has_value(); }
    // Whether objects come out with sorted keys: a record that then writes its keys in that
    // order has its members streamed, not held and copied.
    bool sortsKeys() const noexcept { return style_.sortedKeys; }

    // The text of the one complete top-level value, or the first failure. Ends the writer.
    [[nodiscard]] std::expected<std::string, JSONError> finish() &&;

private:
    struct Member {
        std::string key;
        std::string text;  // the member's value, written
    };
    // A member of a sorted object written straight out: where its key lies in the frame's
    // streamed keys, where it starts (before its separator) and where its value starts, in the
    // text it went to.
    struct Streamed {
        std::size_t keyStart = 0;
        std::size_t keyLength = 0;
        std::size_t start = 0;
        std::size_t valueStart = 0;
    };
    // The members of a sorted object written out so far, their keys side by side in one text:
    // a long key (a UUID's, as the people file's links have) then costs no allocation of its own.
    struct StreamedMembers {
        std::vector<Streamed> members;
        std::string keys;

        std::string_view key(const Streamed& member) const { return {keys.data() + member.keyStart, member.keyLength}; }
    };
    struct Frame {
        bool object = false;
        bool sorted = false;         // members are held in `members` until the end
        bool awaitingValue = false;  // a key was written; its value is due
        std::size_t count = 0;       // members or elements so far
        std::vector<Member> members;
        // The members of a sorted object written out while their keys came in order; empty
        // once one came out of order and they moved to `members`.
        StreamedMembers streamed;
        // Where text went when the frame opened, and goes again when it closes: the output, or
        // the open member of a sorted object around it (which gains no member meanwhile).
        std::string* outer = nullptr;
    };

    Frame& top() { return frames_[depth_ - 1]; }
    bool beginValue();
    void holdStreamed(Frame& frame);
    void open(bool object, bool sorted);
    void close(bool object);
    std::optional<JSONError::Code> appendValue(std::string& out, const JSONValue& value, std::size_t depth) const;
    void keyOf(std::string_view key, bool plain);
    // `plain`: the key needs no escape and is valid UTF-8.
    bool appendKey(std::string& out, std::string_view key, bool plain = false) const;
    void closeContainer(std::string& out, char bracket, bool hasContent, std::size_t depth) const;
    void separate(std::string& out, std::size_t index, std::size_t depth) const;
    void fail(JSONError::Code code);
    void misuse();

    JSONStyle style_;
    std::string output_;
    // The open containers are the first `depth_`; the frames above them are kept for reuse.
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::string* out_;  // where the next text goes: output_, or the open member of a sorted object
    bool rootStarted_ = false;
    std::optional<JSONError> error_;
};

}  // namespace nolt
