// Default values of the retention, consent and backup types: what a value made without the
// member, or a call made without the argument, gets. Format versions and fixed texts here are
// relied on by stored files. Defaults that are not listed are empty values (empty text or list,
// absent, zero, false). Compile-time constants; any thread.
//
// Defaults that are not constants: LibraryBackup.defaultName takes the current time zone;
// create, validate and restore take "has the current task been cancelled" as isCancelled, a
// receiver that ignores every report as progress, and restore takes LibraryBackup.moveItem as
// its mover.
#pragma once

#include <string_view>

namespace nolt::RetentionDefaults {

namespace ConsentPreferences {
inline constexpr bool remindOnStart = true;
// The member `template`, a C++ keyword.
inline constexpr std::string_view messageTemplate =
    "Heads up: I'm recording audio of this call with Nolt to take notes. The recording stays on my computer. "
    "Let me know if you'd rather I didn't.";
}  // namespace ConsentPreferences

namespace LibraryBackupManifest {
inline constexpr std::string_view kind = "nolt-library-backup";
inline constexpr int backupFormatVersion = 1;
inline constexpr int schemaVersion = 2;
}  // namespace LibraryBackupManifest

namespace RetentionLedger {
inline constexpr int schemaVersion = 1;
}

}  // namespace nolt::RetentionDefaults
