#include "app/detail/RecordingSpaceWatch.h"

#include "core/async/Awaitables.h"

namespace nolt {

RecordingSpaceWatch::RecordingSpaceWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files)
    : workers_(workers), files_(files), scope_(loop) {}

void RecordingSpaceWatch::watch(std::optional<Place> place) {
    if (place == place_) return;
    scope_.stopAll();
    place_ = std::move(place);
    warning_.set(std::nullopt);
    if (place_) scope_.spawn(measure(*place_));
}

Task<void> RecordingSpaceWatch::measure(Place place) {
    while (true) {
        bool stopped = co_await cancelled();
        if (stopped) co_return;
        // A named job: g++ 12 destroys a capturing temporary inside a co_await expression twice.
        auto job = [&files = files_, place] {
            return RecordingSpace::folderWarning(files, place.folder, place.library);
        };
        std::optional<RecordingSpace::Warning> measured = co_await runOn(workers_, std::move(job));
        stopped = co_await cancelled();
        if (stopped) co_return;
        warning_.set(std::move(measured));
        co_await sleepFor(recheckSeconds);
    }
}

}  // namespace nolt
