// Removes user and volume names from a text: log lines, crash reports, system details. A name
// ends at the next "/", double quote, backslash or line feed. JSON is scrubbed value by value
// (scrubJSON): each string as the text it stands for, before it is quoted again, since its
// quoted form may spell "/" as "\/" and a replacement there would leave an escape no reader
// takes. In this order:
//
// 1. The given home folder (one trailing "/" dropped), when it has two or more characters,
//    becomes "~" wherever it occurs: a plain replacement, so "/home/alice2" under the home
//    "/home/alice" becomes "~2".
// 2. Any user's home becomes "~": "/Users/<name>", "/var/home/<name>", "/home/<name>", and
//    "/root" where it ends a name.
// 3. Removable and mounted volumes become "/Volumes/<volume>": "/Volumes/<name>",
//    "/run/media/<user>/<volume>", "/media/<user>/<volume>" (also "/media/<name>" alone) and
//    "/mnt/<name>".
//
// "/Users/" and "/Volumes/" match anywhere in the text. The Linux folders match only where a
// path can start (at the start, or after a character that is not part of a name, such as a
// space, a quote, "=" or "/"), so a folder of that name inside another path, as in
// "~/media/x" or "/run/media", is not taken for a mount point or a home.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::DiagnosticRedaction {

// `text` with the home folder `homeDirectory` and every user and volume name replaced.
std::string scrub(std::string_view text, std::string_view homeDirectory);
// The same with the current user's home folder.
std::string scrub(std::string_view text);

// `json` (one JSON document, or JSON lines) with each string value scrubbed as the text it
// stands for, then quoted again ("/" escaped again where the value escaped it). Everything else
// is kept byte for byte: keys, numbers, white space, and values that scrubbing leaves as they
// were. A string that does not end (a line torn off) is scrubbed as plain text.
std::string scrubJSON(std::string_view json, std::string_view homeDirectory);

// The current user's home folder: $HOME when it is set and not empty, else the home folder of
// the user database entry of this process's user, else the empty text.
std::string currentHomeDirectory();

}  // namespace nolt::DiagnosticRedaction
