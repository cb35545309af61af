/*
 * Gives out one shared listener that ignores what it hears, built on first use.
 */
#include "app/pipeline/RecordingListener.h"

namespace nolt {

RecordingListener& RecordingListener::standIn() {
    struct NoOne final : RecordingListener {
        void recordingChanged(bool) override {}
    };
    static NoOne noOne;
    return noOne;
}

}  // namespace nolt
