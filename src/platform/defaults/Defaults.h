// The app's own small switches and remembered choices on this device, by key: where a window
// was, which sheet was seen, the audio check's receipt. Library-wide settings live in the library
// folder instead. A value is read as the type it is asked for; a missing key, or a stored value
// that does not read as that type, is none.
//
// Threads: main thread only. Writes are on disk when set() and remove() return.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nolt {

class Defaults {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    virtual ~Defaults() = default;

    // The value of `key` as T (bool, std::int64_t, double or std::string).
    template <class T>
    std::optional<T> get(std::string_view key) const {
        std::optional<Value> value = read(key, Value(std::in_place_type<T>).index());
        if (!value) return std::nullopt;
        return std::get<T>(std::move(*value));
    }
    virtual void set(std::string_view key, Value value) = 0;
    // Removing a key that is not there does nothing.
    virtual void remove(std::string_view key) = 0;

protected:
    // The value of `key` as the alternative `kind` of Value, or none.
    virtual std::optional<Value> read(std::string_view key, std::size_t kind) const = 0;
};

}  // namespace nolt
