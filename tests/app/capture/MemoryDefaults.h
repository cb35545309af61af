// Defaults kept in memory, for the tests of what the capture area remembers on this device.
#pragma once

#include <map>
#include <string>

#include "platform/defaults/Defaults.h"

namespace nolt::test {

class MemoryDefaults final : public Defaults {
public:
    void set(std::string_view key, Value value) override { values[std::string(key)] = std::move(value); }
    void remove(std::string_view key) override { values.erase(std::string(key)); }

    std::map<std::string, Value, std::less<>> values;

protected:
    std::optional<Value> read(std::string_view key, std::size_t kind) const override {
        const auto found = values.find(key);
        if (found == values.end() || found->second.index() != kind) return std::nullopt;
        return found->second;
    }
};

}  // namespace nolt::test
