// The app model's GoogleTest fixture over AppModelParts (a real meeting store in a scratch
// library, the real capture with scripted sources, an instant fake AI, virtual time), with the
// asserting helpers the tests use to run operations and answer questions.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "support/AsyncTesting.h"
#include "support/app/AppModelParts.h"

namespace nolt::test {

class AppModelFixture : public ::testing::Test, public AppModelParts {
public:
    AppModelFixture() = default;
    // With the store's files behind the fault-injecting wrapper (services.faults) or plain.
    explicit AppModelFixture(StoreServices::Files files) : AppModelParts(files) {}

    void SetUp() override { ASSERT_TRUE(open()); }

    // Runs `task` to its end (real time waits only for worker threads; virtual time stands).
    void run(Task<void> task) {
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(std::move(task), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 30));
    }
    // Runs what is ready, waiting for worker threads, until `done` holds.
    void settle(const std::function<bool()>& done) { ASSERT_TRUE(loop.runUntil(done, 30)); }

    const Meeting& meeting(const UUID& id) {
        const Meeting* found = store->meeting(id);
        EXPECT_TRUE(found);
        return *found;
    }

    // Starts recording `id` through a start request that records at once.
    void startRecording(const UUID& id) {
        rememberCurrentChoice(meeting(id).captureMode);
        model->requestStart(id);
        settle([&] { return model->activeID.get() == id; });
    }

    // A new meeting that records, its first audio delivered.
    UUID recordingMeeting() {
        const UUID id = newMeeting();
        startRecording(id);
        sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
        loop.runUntilIdle();
        return id;
    }

    void answer(std::size_t button) {
        ASSERT_TRUE(question());
        question()->answer<std::size_t>(button);
        loop.runUntilIdle();
    }
};

}  // namespace nolt::test
