// What the app model drives of the live transcript controller while a meeting records: a new
// session per recording start (with the session's start, its language and the meeting's capture
// mode), the router the capture's audio goes to, the capture mode and the on/off switch, and a
// stop keyed by session number, so that a late stop never ends a newer session.
//
// Threads: main thread only, except that the router receives on the capture's queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Subscription.h"
#include "app/live/LiveAudioReceiver.h"
#include "app/live/LiveTranscriptRow.h"
#include "core/async/Task.h"
#include "core/base/Timestamp.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt {

class LiveTranscription {
public:
    virtual ~LiveTranscription() = default;

    // Whether the engine factory makes an engine for `locale` ("auto" or an identifier): false
    // where this machine has no live recognizer. The engine made to ask is discarded.
    virtual bool makesEngine(std::string_view locale) = 0;
    // Ends any running session and starts session() + 1: the microphone only for otherDevice,
    // both sources otherwise.
    virtual void begin(Timestamp sessionStartedAt, std::string locale, MeetingCaptureMode captureMode) = 0;
    virtual std::int64_t session() const = 0;
    // None before the first begin().
    virtual std::optional<Timestamp> sessionStartedAt() const = 0;
    // Held weakly by the tap.
    virtual std::shared_ptr<LiveAudioReceiver> router() = 0;
    virtual void setCaptureMode(MeetingCaptureMode captureMode) = 0;
    // Switches live transcription on or off (remembered); while recording, starts or stops it.
    virtual void setEnabled(bool enabled) = 0;
    // Finishes the session numbered `session`; nothing when another one runs or none does.
    virtual Task<void> stop(std::int64_t session) = 0;
    // The newest rows, which live speaker guesses label; `onChange` hears each change of them.
    virtual std::vector<LiveTranscriptRow> rows() const = 0;
    [[nodiscard]] virtual Subscription observeRows(std::function<void()> onChange) const = 0;
};

}  // namespace nolt
