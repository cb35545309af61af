/*
 * Builds the export package, the sheet and the QML face on top of one another, then ties the sheet
 * to the window's choice of meeting. Each object borrows the one made before it, so the order of
 * construction and destruction matters. After that, control enters by two ways: the observer on
 * shown opens and closes the sheet, and QML acts through the facade.
 */
#include "app/playback/qt/StoryChaptersParts.h"

#include "app/playback/StoryChapterPackage.h"
#include "app/playback/StoryChaptersSheet.h"
#include "app/playback/qt/SharedPhoto.h"
#include "app/playback/qt/StoryChaptersFacade.h"
#include "core/async/MainLoop.h"

namespace nolt {

// Members are initialised in the order the header declares them, not in the order written here.
// package_ must come before sheet_, and sheet_ before facade_, because each is dereferenced for
// the next.
StoryChaptersParts::StoryChaptersParts(Needs needs)
    : package_(std::make_unique<StoryChapterPackage>(StoryChapterPackage::Services{.files = needs.files,
                                                                                   .audio = needs.audio,
                                                                                   .pool = needs.workers,
                                                                                   .sharePhoto = &SharedPhoto::jpeg,
                                                                                   .clips = needs.clips,
                                                                                   .lastFolder = needs.lastFolder})),
      sheet_(std::make_unique<StoryChaptersSheet>(StoryChaptersSheet::Services{.loop = needs.loop,
                                                                               .clock = needs.loop.clock(),
                                                                               .store = needs.store,
                                                                               .files = needs.files,
                                                                               .package = *package_,
                                                                               .audio = needs.savedAudio,
                                                                               .panels = needs.panels,
                                                                               .desktop = needs.desktop,
                                                                               .shown = needs.shown})),
      facade_(std::make_unique<StoryChaptersFacade>(*sheet_, needs.store)) {
    // Subscribed last, when the sheet the callback uses exists. shown_ is also declared last, so
    // it is destroyed first and the callback cannot reach a sheet that is gone.
    shown_ = needs.shown.observe([this](const std::optional<UUID>& meetingID) {
        if (meetingID) {
            // Going straight from one meeting to another calls open() again with no close() in
            // between.
            sheet_->open(*meetingID);
        } else {
            sheet_->close();
        }
    });
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
StoryChaptersParts::~StoryChaptersParts() = default;

}  // namespace nolt
