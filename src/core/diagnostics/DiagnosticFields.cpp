/*
 * Keeps the entries of one event in a vector sorted by text rank, with no field twice. The
 * braced-list constructor builds that order itself, while set, merge and find rely on it for their
 * binary searches. Entries enter the vector only in the constructor and in set, so both must keep
 * the order.
 */
#include "core/diagnostics/DiagnosticFields.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace nolt {

namespace {

bool namedBefore(const DiagnosticFields::Entry& entry, DiagnosticField field) {
    return diagnosticFieldTextRank(entry.first) < diagnosticFieldTextRank(field);
}

}  // namespace

DiagnosticFields::DiagnosticFields(std::initializer_list<Entry> entries) {
    const Entry* given = entries.begin();
    // The position array has one slot per field, so a longer list, which must hold duplicates,
    // goes through set instead; there too the last value wins.
    if (entries.size() > kDiagnosticFieldCount) {
        for (const Entry& entry : entries) set(entry.first, entry.second);
        return;
    }
    // The positions are sorted, not the entries, so that each value is copied once. Insertion
    // sort is stable: of a field given twice, the later position comes last and is kept.
    std::array<std::uint8_t, kDiagnosticFieldCount> order;
    const std::size_t count = entries.size();
    for (std::size_t at = 0; at < count; ++at) {
        std::size_t slot = at;
        const std::size_t rank = diagnosticFieldTextRank(given[at].first);
        for (; slot > 0 && rank < diagnosticFieldTextRank(given[order[slot - 1]].first); --slot)
            order[slot] = order[slot - 1];
        order[slot] = static_cast<std::uint8_t>(at);
    }
    entries_.reserve(count);
    for (std::size_t at = 0; at < count; ++at) {
        // Equal fields stand side by side here: for version, os, version the order is 1, 0, 2, so
        // 0 is skipped and 2 kept.
        if (at + 1 < count && given[order[at + 1]].first == given[order[at]].first) continue;
        entries_.push_back(given[order[at]]);
    }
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
