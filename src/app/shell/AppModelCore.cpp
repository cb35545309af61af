/*
 * Turns one set of borrowed services into a working app model: the passage marks and the live side
 * are built first and handed to the model by reference, and the model is then handed to the nudge
 * parts.
 */
#include "app/shell/AppModelCore.h"

#include <utility>

namespace nolt {

// Members initialize in the order the class declares them, which is why `model` can take `live`
// and `passageIssues`. Needs comes by value so that its factory, fingerprint, tags and folder can
// be moved out; `nudgeParts` then reads only its references.
AppModelCore::AppModelCore(Needs needs)
    : passageIssues(needs.store, needs.loop.clock()),
      live({.loop = needs.loop, .store = needs.store, .transcript = needs.transcript, .speakers = needs.speakers}),
      model({
          .loop = needs.loop,
          .store = needs.store,
          .ai = needs.ai,
          .workers = needs.workers,
          .files = needs.files,
          .audio = needs.audio,
          .audioSystem = needs.sound,
          .recordingDefaults = needs.recordingDefaults,
          .defaults = needs.defaults,
          .prompts = needs.prompts,
          .log = needs.log,
          .passageIssues = passageIssues,
          .imports = needs.imports,
          .makeCapture = std::move(needs.makeCapture),
          .executableFingerprint = std::move(needs.executableFingerprint),
          .machine = needs.machine,
          .localWriters = needs.localWriters,
          .vettedOllamaTags = std::move(needs.vettedOllamaTags),
          .live = live,
          .checkFolder = std::move(needs.checkFolder),
          .checkPlayers = needs.checkPlayers,
      }),
      nudgeParts({.loop = needs.loop,
                  .model = model,
                  .store = needs.store,
                  .recordingDefaults = needs.recordingDefaults,
                  .log = needs.log,
                  .window = needs.window,
                  .savedAudio = needs.savedAudio,
                  .ai = needs.ai}) {}

}  // namespace nolt
