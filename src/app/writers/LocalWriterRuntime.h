// The common face of the local note writers (the built-in writer, Ollama) for the setup and
// health screens: whether it is ready and with which models, downloading a model, and one
// short test answer. Errors carry complete sentences for the person.
// Threads: members are tasks awaited on the caller's loop; runtimes keep no mutable state, so
// calls may overlap. Progress may be reported from any thread.
#pragma once

#include "app/ai/AIError.h"
#include "core/async/Task.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct LocalRuntimeStatus {
    enum class Kind { running, notInstalled, notRunning };
    Kind kind = Kind::notInstalled;
    // For running: the names of its usable models, in the runtime's order.
    std::vector<std::string> models;

    static LocalRuntimeStatus running(std::vector<std::string> models) { return {Kind::running, std::move(models)}; }
    static LocalRuntimeStatus of(Kind kind) { return {kind, {}}; }

    bool operator==(const LocalRuntimeStatus&) const = default;
};

class LocalWriterRuntime {
public:
    // A status text and the completed fraction (0 to 1), when known.
    using Progress = std::function<void(const std::string& text, std::optional<double> fraction)>;

    virtual ~LocalWriterRuntime() = default;

    virtual std::string name() const = 0;
    virtual Task<LocalRuntimeStatus> status() = 0;
    virtual Task<std::expected<void, AIError>> download(std::string model, Progress progress) = 0;
    virtual Task<std::expected<std::string, AIError>> testGeneration(std::string model) = 0;
};

}  // namespace nolt
