/*
 * Wires the two parts to each other. The briefs are constructed first, so their callback reaches
 * the nudges through `this` and touches them only when called, after both exist.
 */
#include "app/calendar/MeetingNudgeParts.h"

#include "app/pipeline/AppModel.h"

namespace nolt {

MeetingNudgeParts::MeetingNudgeParts(Needs needs)
    : briefs({.store = needs.store,
              .savedAudio = needs.savedAudio,
              .nudgedEvent =
                  [this](std::string_view key, const std::optional<CalendarEvent>& event) {
                      const NudgeCalendar* calendar = nudges.calendar.get();
                      // Without a calendar the event from the notification is passed back
                      // unchanged, even when it is empty.
                      return calendar ? calendar->nudgedEvent(key, event) : event;
                  },
              .window = needs.window,
              .ai = needs.ai,
              .alert = needs.model}),
      nudges({.loop = needs.loop,
              .model = needs.model,
              .store = needs.store,
              .recordingDefaults = needs.recordingDefaults,
              .log = needs.log,
              .briefs = briefs,
              .window = needs.window}) {}

}  // namespace nolt
