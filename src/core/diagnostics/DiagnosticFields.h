// The fields of one diagnostic event: each DiagnosticField at most once with its value, kept in
// the order in which a log line lists them (byte order of the field names), so iteration needs
// no sort. Built from a braced list, `{{DiagnosticField::version, DiagnosticValue::version(v)},
// ...}`; a field given twice keeps its last value. Plain value; any thread.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/diagnostics/DiagnosticField.h"
#include "core/diagnostics/DiagnosticValue.h"

namespace nolt {

class DiagnosticFields {
public:
    using Entry = std::pair<DiagnosticField, DiagnosticValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    DiagnosticFields() = default;
    DiagnosticFields(std::initializer_list<Entry> entries);

    // Adds the field, or replaces its value when it is already there.
    void set(DiagnosticField field, DiagnosticValue value);
    // Sets every field of `other` (its values win), as callers add DiagnosticLog::errorFields.
    void merge(const DiagnosticFields& other);

    // The field's value, or null when the field is not set.
    const DiagnosticValue* find(DiagnosticField field) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // In byte order of the field names.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const DiagnosticFields&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace nolt
