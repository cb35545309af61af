/*
 * Runs each extraction as a job on a serial queue of utility priority and hands its result to the
 * awaiting coroutine; the jobs share one recognizer.
 */
#include "app/documents/LocalMaterialIndexer.h"

#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"

namespace nolt {

LocalMaterialIndexer::LocalMaterialIndexer(FileSystem& files, std::chrono::steady_clock::duration recognitionTime)
    : files_(files), recognitionTime_(recognitionTime),
      queue_(BundleIdentifier::followedBy(".materials"), SerialQueue::Priority::utility) {}

Task<MeetingMaterialText::Extraction> LocalMaterialIndexer::extract(std::filesystem::path file) {
    // A named job: g++ 12 destroys a capturing temporary inside a co_await expression twice.
    auto job = [this, file = std::move(file)] {
        // The recognition deadline is set inside this call, so time spent waiting in the queue
        // does not use it up.
        return MeetingMaterialText::extract(file, files_, recognizer_, recognitionTime_);
    };
    MeetingMaterialText::Extraction extraction = co_await runOn(queue_, std::move(job));
    co_return extraction;
}

}  // namespace nolt
