// The app's memory of a crash the person has not yet been asked about, in "incidents.json" of
// the logs folder: at most one pending incident (an unclean end of the previous run, or a crash
// report), and when an incident was last shown or answered, so that a late report of a crash
// the person was already asked about raises no second prompt.
//
// The file is one compact JSON object: "pending" ({"kind": "uncleanExit" or "crashReport",
// "detectedAt", "wasRecording"}) and "acknowledgedAt", both optional, times in seconds since
// 2001. A missing, unreadable or malformed file reads as the empty state; write failures are
// silent (the state in memory stays as changed).
//
// Plain value; main thread (its file work happens at once on the calling thread).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt {

struct CrashIncident {
    enum class Kind { uncleanExit, crashReport };
    Kind kind = Kind::uncleanExit;
    Timestamp detectedAt;
    bool wasRecording = false;

    static std::expected<CrashIncident, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const CrashIncident&) const = default;
};

class CrashIncidents {
public:
    static constexpr std::string_view fileName = "incidents.json";

    struct State {
        std::optional<CrashIncident> pending;
        std::optional<Timestamp> acknowledgedAt;

        static std::expected<State, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;

        bool operator==(const State&) const = default;
    };

    // Reads the state from "incidents.json" in `folder`.
    CrashIncidents(FileSystem& files, const std::filesystem::path& folder);

    const State& state() const { return state_; }

    // The previous run ended uncleanly: a new pending incident replaces any.
    void recordUncleanExit(Timestamp now, bool wasRecording);
    // A crash report about a crash at `crashedAt`: pending unless an incident already is, or the
    // person was asked after that crash.
    void noteCrashReport(Timestamp crashedAt, Timestamp now);
    // The prompt was shown or answered: clears the pending incident and notes the time; nothing
    // without one.
    void acknowledge(Timestamp now);

private:
    void save() const;

    FileSystem& files_;
    std::filesystem::path url_;
    State state_;
};

}  // namespace nolt
