// The permission bits Nolt creates files and folders with, given to open(2) and mkdir(2) so that
// no umask is needed or changed.
//
// What Nolt keeps for the person (the library with its meetings, recordings, transcripts and local
// state, the logs, backups) is theirs alone whatever the umask: only the owner may read it. A
// document the person asked for (an export) is offered to others as the umask says, as an
// editor's save is.
#pragma once

#include <sys/types.h>

namespace nolt::FileModes {

inline constexpr mode_t privateFile = 0600;
inline constexpr mode_t privateFolder = 0700;

inline constexpr mode_t documentFile = 0666;
inline constexpr mode_t documentFolder = 0777;

}  // namespace nolt::FileModes
