// The admission rule for loading a local model: what the model will occupy plus a fixed
// headroom must be available now, and on machines with little physical memory no model is
// loaded while a recording runs. The app asks it before it starts nolt-llm, and nolt-llm asks
// it again at every load, with the figures of SystemMemory.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace nolt::MemoryGuard {

inline constexpr int64_t headroomBytes = 3'221'225'472;                     // 3 GiB
inline constexpr int64_t noWriterDuringCaptureBelowBytes = 25'769'803'776;  // 24 GiB
inline constexpr int64_t overheadBytes = 419'430'400;                       // 400 MiB
inline constexpr int64_t kvBytesPerToken = 49'152;                          // 48 KiB

struct Input {
    int64_t modelFileBytes = 0;
    int64_t contextTokens = 0;
    std::optional<int64_t> expectedResidentBytes;
    int64_t availableBytes = 0;
    int64_t physicalBytes = 0;
    bool captureActive = false;

    friend bool operator==(const Input&, const Input&) = default;
};

class Decision {
public:
    struct Allow {
        int64_t requiredBytes;
        friend bool operator==(const Allow&, const Allow&) = default;
    };
    struct RefuseLowMemory {
        int64_t requiredBytes;
        int64_t availableBytes;
        friend bool operator==(const RefuseLowMemory&, const RefuseLowMemory&) = default;
    };
    struct RefuseWhileRecording {
        friend bool operator==(const RefuseWhileRecording&, const RefuseWhileRecording&) = default;
    };
    using Value = std::variant<Allow, RefuseLowMemory, RefuseWhileRecording>;

    static Decision allow(int64_t requiredBytes) { return Decision(Allow{requiredBytes}); }
    static Decision refuseLowMemory(int64_t requiredBytes, int64_t availableBytes) {
        return Decision(RefuseLowMemory{requiredBytes, availableBytes});
    }
    static Decision refuseWhileRecording() { return Decision(RefuseWhileRecording{}); }

    const Value& value() const { return value_; }
    bool allowed() const { return std::holds_alternative<Allow>(value_); }
    // The sentence shown for a refusal; none when the load is allowed.
    std::optional<std::string> message() const;

    friend bool operator==(const Decision&, const Decision&) = default;

private:
    explicit Decision(Value value) : value_(value) {}
    Value value_;
};

// What a model occupies when the caller has no estimate of its own: the file, 48 KiB per
// context token and a fixed 400 MiB.
int64_t estimatedResidentBytes(int64_t modelFileBytes, int64_t contextTokens);

Decision decide(const Input& input);

}  // namespace nolt::MemoryGuard
