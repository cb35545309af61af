// Whether the app does work that a quit or an update restart must not cut off: a recording
// (being started, running, stopped or checked), processing of any kind, or a local writer
// helper still running. Read by the updater, the move check and the quit coordinator (which
// looks only at `recording`). A plain value.
#pragma once

namespace nolt {

struct UpdateActivity {
    bool recording = false;
    bool processing = false;
    bool writerRunning = false;

    bool any() const { return recording || processing || writerRunning; }
    bool operator==(const UpdateActivity&) const = default;
};

}  // namespace nolt
