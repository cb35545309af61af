// The rows of a list view, each with a stable id (a meeting's UUID, a folder's name), kept in
// the order shown. assign() replaces them with a new list and reports how it got there, step by
// step (KeyedListStep: removals, moves, insertions, changes), so a Qt list model emits exact
// signals around each step and views keep their scroll position and selection.
//
// Row is a value type with operator== (a change of contents is a change step) whose id is
// `row.id`, or whatever KeyOf returns; ids are hashable. Ids are unique: when a new list
// repeats an id, the first row with it is kept and the later ones are dropped.
//
// Threads: the main thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/base/KeyedListDiff.h"
#include "app/base/KeyedListStep.h"

namespace nolt {

struct RowId {
    template <class Row>
    const auto& operator()(const Row& row) const {
        return row.id;
    }
};

template <class Row, class KeyOf = RowId>
class KeyedList {
public:
    using Id = std::remove_cvref_t<std::invoke_result_t<KeyOf, const Row&>>;

    KeyedList() = default;
    explicit KeyedList(std::vector<Row> rows) { assign(std::move(rows)); }

    const std::vector<Row>& rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Row& operator[](std::size_t index) const { return rows_[index]; }
    std::optional<std::size_t> indexOf(const Id& id) const {
        auto found = index_.find(id);
        if (found == index_.end()) return std::nullopt;
        return found->second;
    }

    // Replaces the rows with `next`, telling `listener` before and after each step; between
    // the two the rows stand as the steps so far leave them. (indexOf() is only up to date once
    // assign() returns.) Rows that did not change are left as they are.
    void assign(std::vector<Row> next, KeyedListListener& listener) {
        if (sameIdsInOrder(next)) {
            // The common refresh (the same rows, some of them changed): no hashing, and the
            // index still holds.
            std::vector<std::size_t> oldToNew(next.size());
            std::vector<bool> changed(next.size(), false);
            for (std::size_t i = 0; i < next.size(); ++i) {
                oldToNew[i] = i;
                changed[i] = !(rows_[i] == next[i]);
            }
            play(KeyedListDiff::steps(oldToNew, next.size(), changed), oldToNew, changed, next, listener);
            return;
        }
        std::unordered_map<Id, std::size_t> nextIndex = indexRows(next);
        if (nextIndex.size() != next.size()) {
            dropRepeatedIds(next);
            nextIndex = indexRows(next);
        }
        std::vector<std::size_t> oldToNew(rows_.size(), KeyedListDiff::kGone);
        std::vector<bool> changed(next.size(), false);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            auto found = nextIndex.find(KeyOf{}(rows_[i]));
            if (found == nextIndex.end()) continue;
            oldToNew[i] = found->second;
            changed[found->second] = !(rows_[i] == next[found->second]);
        }
        play(KeyedListDiff::steps(oldToNew, next.size(), changed), oldToNew, changed, next, listener);
        index_ = std::move(nextIndex);
    }
    // Replaces the rows with `next` without a step: `next` is the list just assigned (its rows
    // equal to these, with the same ids in the same order), held where the rows so far were not.
    void rebase(std::vector<Row> next) {
        if (next.size() != rows_.size()) dropRepeatedIds(next);
        rows_ = std::move(next);
    }
    void assign(std::vector<Row> next) {
        struct Quiet final : KeyedListListener {
            void willApply(const KeyedListStep&) override {}
            void didApply(const KeyedListStep&) override {}
        } quiet;
        assign(std::move(next), quiet);
    }

private:
    static std::unordered_map<Id, std::size_t> indexRows(const std::vector<Row>& rows) {
        std::unordered_map<Id, std::size_t> index;
        index.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(KeyOf{}(rows[i]), i);
        return index;
    }

    static void dropRepeatedIds(std::vector<Row>& rows) {
        std::unordered_map<Id, bool> seen;
        seen.reserve(rows.size());
        std::erase_if(rows, [&](const Row& row) { return !seen.emplace(KeyOf{}(row), true).second; });
    }

    bool sameIdsInOrder(const std::vector<Row>& next) const {
        return next.size() == rows_.size() &&
               std::equal(next.begin(), next.end(), rows_.begin(),
                          [](const Row& a, const Row& b) { return KeyOf{}(a) == KeyOf{}(b); });
    }

    // Applies the steps to rows_, telling `listener` around each; `oldToNew` maps the rows as they
    // stood to `next`, and `changed` marks the kept rows of `next` whose contents differ.
    void play(const std::vector<KeyedListStep>& steps, const std::vector<std::size_t>& oldToNew,
              const std::vector<bool>& changed, std::vector<Row>& next, KeyedListListener& listener) {
        for (const KeyedListStep& step : steps) {
            listener.willApply(step);
            apply(step, next, oldToNew, changed);
            listener.didApply(step);
        }
    }

    // Applies one step to rows_, taking new and changed rows out of `next`, each once.
    void apply(const KeyedListStep& step, std::vector<Row>& next, const std::vector<std::size_t>& oldToNew,
               const std::vector<bool>& changed) {
        auto at = [&](std::size_t index) { return rows_.begin() + static_cast<std::ptrdiff_t>(index); };
        switch (step.kind) {
            case KeyedListStep::Kind::remove: rows_.erase(at(step.first), at(step.first + step.count)); break;
            case KeyedListStep::Kind::move:
                if (step.to > step.first) {
                    std::rotate(at(step.first), at(step.first + 1), at(step.to + 1));
                } else {
                    std::rotate(at(step.to), at(step.first), at(step.first + 1));
                }
                break;
            case KeyedListStep::Kind::reorder: {
                // After the removals the rows here are the kept ones, in their old order: each
                // goes to its slot by its index in the new list.
                std::vector<Row*> bySlot(next.size(), nullptr);
                std::size_t kept = 0;
                for (std::size_t target : oldToNew) {
                    if (target != KeyedListDiff::kGone) bySlot[target] = &rows_[kept++];
                }
                std::vector<Row> reordered;
                reordered.reserve(rows_.size());
                for (Row* row : bySlot) {
                    if (row) reordered.push_back(std::move(*row));
                }
                rows_ = std::move(reordered);
                break;
            }
            case KeyedListStep::Kind::insert: {
                auto from = std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(step.first));
                rows_.insert(at(step.first), from, from + static_cast<std::ptrdiff_t>(step.count));
                break;
            }
            case KeyedListStep::Kind::change:
                // A span over widely scattered changes also covers rows just inserted, already
                // taken out of `next`, and unchanged ones: only the changed rows are taken.
                for (std::size_t i = step.first; i < step.first + step.count; ++i) {
                    if (changed[i]) rows_[i] = std::move(next[i]);
                }
                break;
        }
    }

    std::vector<Row> rows_;
    std::unordered_map<Id, std::size_t> index_;
};

}  // namespace nolt
