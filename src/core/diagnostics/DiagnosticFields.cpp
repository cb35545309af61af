#include "core/diagnostics/DiagnosticFields.h"

#include <algorithm>

namespace nolt {

namespace {

bool namedBefore(const DiagnosticFields::Entry& entry, DiagnosticField field) {
    return diagnosticFieldTextRank(entry.first) < diagnosticFieldTextRank(field);
}

}  // namespace

DiagnosticFields::DiagnosticFields(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const Entry& entry : entries) set(entry.first, entry.second);
}

void DiagnosticFields::set(DiagnosticField field, DiagnosticValue value) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), field, namedBefore);
    if (at != entries_.end() && at->first == field) {
        at->second = std::move(value);
    } else {
        entries_.emplace(at, field, std::move(value));
    }
}

void DiagnosticFields::merge(const DiagnosticFields& other) {
    for (const Entry& entry : other.entries_) set(entry.first, entry.second);
}

const DiagnosticValue* DiagnosticFields::find(DiagnosticField field) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), field, namedBefore);
    return at != entries_.end() && at->first == field ? &at->second : nullptr;
}

}  // namespace nolt
