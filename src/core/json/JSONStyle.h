// How a JSONWriter lays out its text. Each file format picks one of the named styles below, so
// that the bytes a format depends on (digests, receipts, protocol lines) come from one place.
//
// compact: no white space at all.
// pretty: two-space indent, `"key" : value`, a line break after `{` and `[` and after each
//   member or element, the closing bracket on its own line at the parent's indent; an empty
//   object or list is written `{}` or `[]`; no line break after the last closing bracket.
// sortedKeys: the members of every object, at every depth, in ascending byte order of their
//   UTF-8 key text; otherwise in the order the caller writes them.
// escapeSlashes: "/" inside strings written as "\/"; otherwise written as is.
// Plain data: any thread.
#pragma once

namespace nolt {

struct JSONStyle {
    bool pretty = false;
    bool sortedKeys = false;
    bool escapeSlashes = true;

    // Library and per-machine documents (meetings, settings, folders, device settings, states,
    // ledgers, recorder stores) and the assistant request, result and access files.
    static const JSONStyle compact;
    // Transfer records and transfer state, whose digests are taken over these bytes.
    static const JSONStyle compactSorted;
    // Protocol lines (nolt-llm, MCP) and handoff envelope headers.
    static const JSONStyle compactSortedPlainSlashes;
    // Manifests, calendar settings, consent and ask preferences, people, saved actions, and the
    // handoff consent and marker files.
    static const JSONStyle prettySorted;
    // The capture sidecar and the assistant client configuration.
    static const JSONStyle prettySortedPlainSlashes;

    friend bool operator==(const JSONStyle&, const JSONStyle&) = default;
};

inline constexpr JSONStyle JSONStyle::compact{};
inline constexpr JSONStyle JSONStyle::compactSorted{.sortedKeys = true};
inline constexpr JSONStyle JSONStyle::compactSortedPlainSlashes{.sortedKeys = true, .escapeSlashes = false};
inline constexpr JSONStyle JSONStyle::prettySorted{.pretty = true, .sortedKeys = true};
inline constexpr JSONStyle JSONStyle::prettySortedPlainSlashes{
    .pretty = true, .sortedKeys = true, .escapeSlashes = false};

}  // namespace nolt
