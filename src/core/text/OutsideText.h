// Text that comes from outside Nolt (file names and metadata of imports, assistants, calendars,
// recorders, CSV files) on its way into a record, and names put into a sentence. Such text may
// hold characters that no title needs and that disguise it: C0 and C1 controls (a NUL cuts what
// a screen reader reads), and the bidirectional embeddings, overrides and isolates
// U+202A-U+202E and U+2066-U+2069, one of which shows "gnp.exe" as "exe.png" and reverses the
// sentence it is put into. `cleaned` is the one place those are taken out; `isolated` wraps a
// name in a first-strong isolate so that whatever direction it has stays inside it.
// Free functions without state; any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace nolt::OutsideText {

// What a field may keep of the controls: a title or a name none, a body of text its line breaks
// and tabs (U+0009, U+000A, U+000D).
enum class Allowed { none, lineBreaks };

// True when `text` holds a control that `allowed` does not keep.
bool holdsControls(std::string_view text, Allowed allowed = Allowed::none);

// `text` without the controls that `allowed` does not keep; ill-formed UTF-8 becomes U+FFFD.
std::string cleaned(std::string_view text, Allowed allowed = Allowed::none);

// `name` between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, cleaned: the
// form in which every sentence inserts a title or a name.
std::string isolated(std::string_view name);

}  // namespace nolt::OutsideText
