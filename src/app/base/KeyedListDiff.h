// The steps that turn one keyed list into another (KeyedListStep), worked out on positions
// only: where each old row is in the new list, and which kept rows changed. KeyedList maps its
// rows' ids to these positions; this part knows nothing of rows.
//
// Removals, insertions and changes come out as runs of neighbouring rows. Moves are as few as
// possible: the rows that keep their relative order (a longest increasing run of their new
// positions) stay, and only the others move, each straight to its place. More than kMaxMoves
// moves are a re-sort and come out as one reorder step instead, which costs a view one pass
// rather than a pass per move. Likewise more than kMaxChangeRuns runs of changed rows (a search
// whose excerpts changed in scattered rows) come out as one change step from the first changed
// row to the last: a view reads the unchanged rows between them again, once, rather than taking
// thousands of signals. Time: linear in the two lists' lengths, plus n log n in the number of
// kept rows when their order changed.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "app/base/KeyedListStep.h"

namespace nolt::KeyedListDiff {

inline constexpr std::size_t kGone = std::numeric_limits<std::size_t>::max();
inline constexpr std::size_t kMaxMoves = 64;
inline constexpr std::size_t kMaxChangeRuns = 64;

// `oldToNew[i]`: the new index of old row i, or kGone; no two old rows share a new index.
// `changed[j]` (newCount long): new row j was kept but its contents differ.
std::vector<KeyedListStep> steps(std::span<const std::size_t> oldToNew, std::size_t newCount,
                                 const std::vector<bool>& changed);

}  // namespace nolt::KeyedListDiff
