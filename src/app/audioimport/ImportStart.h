// Who began an import: the person at that moment (a drop, a pick, a click) or an arrival on its
// own (a poll of the watched folder, a recorder's delivery, the regular look at what recorders
// sent). An import the person asked for opens its meeting; an arrival never takes the meeting
// being read from them, and the list marks it, with the way it came, until it is opened.
// Plain values; any thread.
#pragma once

#include <map>

#include "app/audioimport/ImportLedger.h"
#include "core/base/UUID.h"

namespace nolt {

enum class ImportStart { person, arrival };

inline bool opensMeeting(ImportStart start) { return start == ImportStart::person; }

// The meetings that arrived on their own and are not opened yet, each with the way it came.
using ImportArrivals = std::map<UUID, ImportLedger::Via>;

}  // namespace nolt
