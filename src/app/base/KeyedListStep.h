// One step of turning a keyed list into another, in the order a Qt list model emits them:
// removals (from the end backwards), then moves or one reorder, then insertions (front to back),
// then changes. Indices refer to the list as it stands when the step is applied.
//   remove   rows [first, first + count) go;
//   move     the row at `first` moves so that it ends up at index `to` (Qt's beginMoveRows takes
//            the destination before the move: `to + 1` when moving down, `to` when moving up);
//   reorder  the rows [0, count) take a new order: a re-sort, too many moves to send one by one
//            (a Qt model emits one layout change and maps its persistent indexes by row id);
//   insert   rows [first, first + count) of the new list come in;
//   change   rows [first, first + count) keep their id; their contents changed (when changes are
//            scattered widely, some rows between the changed ones may be unchanged or just
//            inserted).
#pragma once

#include <cstddef>

namespace nolt {

struct KeyedListStep {
    enum class Kind { remove, move, reorder, insert, change };

    Kind kind = Kind::change;
    std::size_t first = 0;
    std::size_t count = 1;
    std::size_t to = 0;

    bool operator==(const KeyedListStep&) const = default;
};

// Told around each step of KeyedList::assign; between the two calls the list applies the step.
class KeyedListListener {
public:
    virtual void willApply(const KeyedListStep& step) = 0;
    virtual void didApply(const KeyedListStep& step) = 0;

protected:
    ~KeyedListListener() = default;
};

}  // namespace nolt
