// The capture engine's threaded queue, and a capture on it: stop() waits for the writers
// without holding the queue, so the queue keeps serving while a writer finishes.
#include "app/capture/CaptureQueue.h"

#include <gtest/gtest.h>

#include <future>

#include "CaptureFixture.h"
#include "core/base/SystemClock.h"

namespace nolt::test {
namespace {

TEST(CaptureQueue, runsJobsInOrderAndDueTimersButNotCancelledOnes) {
    SystemClock clock;
    std::vector<int> order;
    std::promise<void> done;
    {
        CaptureQueue queue("app.nolt.Nolt.capture.test", clock);
        // The worker waits in a job until every timer is set, so the one cancelled was never due
        // to it: a due timer would otherwise be free to run before its cancel arrives.
        std::promise<void> gate;
        queue.post([opened = gate.get_future()] { opened.wait(); });
        const MainLoop::TimerID dropped = queue.after(0, MainLoop::Precision::precise, [&] { order.push_back(99); });
        queue.cancel(dropped);
        queue.post([&] { order.push_back(1); });
        queue.post([&] { order.push_back(2); });
        queue.after(0, MainLoop::Precision::precise, [&] {
            order.push_back(3);
            EXPECT_TRUE(queue.isCurrent());
            done.set_value();
        });
        gate.set_value();
        done.get_future().wait();
        EXPECT_FALSE(queue.isCurrent());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A writer whose finishing waits until the test lets it go.
class SlowWriter final : public SegmentWriter {
public:
    SlowWriter(AudioArtifact::Source source, std::shared_future<void> release, std::promise<void>& entered,
               MainLoop& queue, bool& finishedOnQueue)
        : source_(std::move(source)), release_(std::move(release)), entered_(entered), queue_(queue),
          finishedOnQueue_(finishedOnQueue) {}
    const AudioArtifact::Source& source() const override { return source_; }
    std::int64_t segmentIndex() const override { return 0; }
    std::optional<std::filesystem::path> currentURL() const override { return std::nullopt; }
    std::optional<std::string> failureReason() const override { return std::nullopt; }
    const ClosedCallback& onClosed() const override { return onClosed_; }
    void setOnClosed(ClosedCallback callback) override { onClosed_ = std::move(callback); }
    using SegmentWriter::append;
    bool append(const PCMBuffer&, std::optional<Timestamp>, bool) override { return true; }
    void closeOpenSegment() override {}
    std::vector<ClosedSegment> finish() override {
        finishedOnQueue_ = queue_.isCurrent();
        entered_.set_value();
        release_.wait();
        return {};
    }
    void discard() override { onClosed_ = nullptr; }

private:
    AudioArtifact::Source source_;
    std::shared_future<void> release_;
    std::promise<void>& entered_;
    MainLoop& queue_;
    bool& finishedOnQueue_;
    ClosedCallback onClosed_;
};

TEST(CaptureQueue, aCaptureFinishesItsWritersOffTheQueue) {
    SystemClock clock;
    CaptureQueue queue("app.nolt.Nolt.capture.test", clock);
    TemporaryDirectory folder;
    PosixFileSystem files;
    CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    FakeSources sources;
    std::promise<void> release;
    std::promise<void> entered;
    bool finishedOnQueue = true;
    auto capture = AudioCapture::make(
        {.directory = folder.path(),
         .plan = {ResolvedSystemAudioEngine::outputMonitor, CapturePlan::Microphone::audioEngine(false), false},
         .sources = sources.factory(),
         .writers =
             [&](const AudioArtifact::Source& source, const std::filesystem::path&, const std::string&) {
                 return std::make_unique<SlowWriter>(source, release.get_future().share(), entered, queue,
                                                     finishedOnQueue);
             }},
        {.queue = queue, .clock = clock, .files = files, .log = log});
    ASSERT_TRUE(capture->start());
    sources.made.at("mic")->deliver(AudioArtifact::Source::microphone, 1.0, 480, 0.1f);
    while (capture->snapshot().microphoneBuffers == 0) std::this_thread::yield();

    std::future<std::vector<AudioArtifact>> stopped = std::async(std::launch::async, [&] { return capture->stop(); });
    entered.get_future().wait();
    // The writer is finishing: the queue still answers.
    EXPECT_EQ(capture->snapshot().microphoneBuffers, 1);
    release.set_value();
    EXPECT_TRUE(stopped.get().empty());
    EXPECT_FALSE(finishedOnQueue);
}

}  // namespace
}  // namespace nolt::test
