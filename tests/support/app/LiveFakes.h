// Live controllers that keep what a recording's live side asks of them: the transcript's
// sessions, modes and stops, the speaker guesses' sources and pauses, and the buffers each
// router received.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/live/LiveSpeakerGuesses.h"
#include "app/base/Published.h"
#include "app/live/LiveTranscription.h"

namespace nolt::test {

// Keeps only the source of each buffer, dropping samples and times. The mutex lets a test read the
// list on one thread while buffers arrive on another.
class FakeLiveRouter final : public LiveAudioReceiver {
public:
    void receive(const CaptureBuffer&, const AudioArtifact::Source& source, double, double) override {
        const std::lock_guard lock(mutex_);
        sources_.push_back(source);
    }
    // Returns a copy made under the lock, so the caller can walk it while `receive` goes on
    // appending.
    std::vector<AudioArtifact::Source> sources() const {
        const std::lock_guard lock(mutex_);
        return sources_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<AudioArtifact::Source> sources_;
};

class FakeLiveTranscription final : public LiveTranscription {
public:
    struct Session {
        Timestamp startedAt;
        std::string locale;
        MeetingCaptureMode captureMode;
    };

    bool makesEngine(std::string_view locale) override {
        askedLocales.emplace_back(locale);
        return hasEngine;
    }
    void begin(Timestamp sessionStartedAt, std::string locale, MeetingCaptureMode captureMode) override {
        // Sessions are numbered from 1, and 0 means none has begun, so session 2 is described by
        // `sessions[1]`. Stopping changes neither the number nor the start time; only the next
        // `begin` replaces them.
        ++session_;
        startedAt_ = sessionStartedAt;
        sessions.push_back({sessionStartedAt, std::move(locale), captureMode});
    }
    std::int64_t session() const override { return session_; }
    std::optional<Timestamp> sessionStartedAt() const override { return startedAt_; }
    std::shared_ptr<LiveAudioReceiver> router() override { return routerObject; }
    void setCaptureMode(MeetingCaptureMode captureMode) override { modes.push_back(captureMode); }
    void setEnabled(bool enabled) override { switches.push_back(enabled); }
    Task<void> stop(std::int64_t session) override {
        // Recorded from the coroutine's body with the number the caller passed, which is not
        // compared with the current session.
        stops.push_back(session);
        co_return;
    }
    std::vector<LiveTranscriptRow> rows() const override { return shownRows.get(); }
    Subscription observeRows(std::function<void()> onChange) const override {
        return shownRows.observe(std::move(onChange));
    }

    // The test sets these rows itself, since no audio received here ever produces one. `rows` and
    // `observeRows` both go through this value, so an observer and a direct read agree.
    Published<std::vector<LiveTranscriptRow>> shownRows;

    bool hasEngine = true;
    std::vector<std::string> askedLocales;
    std::vector<Session> sessions;
    std::vector<MeetingCaptureMode> modes;
    std::vector<bool> switches;
    std::vector<std::int64_t> stops;
    // Held by its concrete type so a test can read `sources()`, while `router()` hands out the
    // same object as a plain receiver. Every session shares it, so its list runs on across them.
    std::shared_ptr<FakeLiveRouter> routerObject = std::make_shared<FakeLiveRouter>();

private:
    std::int64_t session_ = 0;
    std::optional<Timestamp> startedAt_;
};

class FakeLiveSpeakers final : public LiveSpeakerGuesses {
public:
    void begin(const AudioArtifact::Source& source, LiveTranscription& transcript) override {
        begun.push_back(source);
        followed = &transcript;
    }
    std::shared_ptr<LiveAudioReceiver> router() override { return routerObject; }
    void switchSource(const AudioArtifact::Source& source) override { switched.push_back(source); }
    void setRecordingPaused(bool paused) override { pauses.push_back(paused); }
    void stop() override { ++stops; }

    std::vector<AudioArtifact::Source> begun;
    // The transcript given to the latest `begin`, null before that. It is not owned and `stop`
    // leaves it set, so follow it only while that transcript lives.
    LiveTranscription* followed = nullptr;
    std::vector<AudioArtifact::Source> switched;
    std::vector<bool> pauses;
    int stops = 0;
    std::shared_ptr<FakeLiveRouter> routerObject = std::make_shared<FakeLiveRouter>();
};

}  // namespace nolt::test
