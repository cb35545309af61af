#include "core/diagnostics/DiagnosticFields.h"

#include <algorithm>

namespace nolt {

namespace {

bool namedBefore(const DiagnosticFields::Entry& entry, DiagnosticField field) {
    return diagnosticFieldTextRank(entry.first) < diagnosticFieldTextRank(field);
}

}  // namespace

DiagnosticFields::DiagnosticFields(std::initializer_list<Entry> entries) : entries_(entries) {
    // A handful of entries: insertion sort, stable, so that of a field given twice the later
    // value comes last and stays.
    for (std::size_t sorted = 1; sorted < entries_.size(); ++sorted) {
        for (std::size_t at = sorted; at > 0 && namedBefore(entries_[at], entries_[at - 1].first); --at) {
            std::swap(entries_[at], entries_[at - 1]);
        }
    }
    auto last = std::unique(entries_.rbegin(), entries_.rend(),
                            [](const Entry& a, const Entry& b) { return a.first == b.first; });
    entries_.erase(entries_.begin(), last.base());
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
