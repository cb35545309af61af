/*
 * Gives out one shared retention pass that finishes at once and touches no audio.
 */
#include "app/pipeline/RetentionAfterNotes.h"

namespace nolt {

RetentionAfterNotes& RetentionAfterNotes::standIn() {
    struct KeepAll final : RetentionAfterNotes {
        Task<void> afterProcessing(UUID) override { co_return; }
    };
    static KeepAll keepAll;
    return keepAll;
}

}  // namespace nolt
