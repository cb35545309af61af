/*
 * Passes the recorder cloud center's state on to QML and supplies the section's fixed wording.
 * Four observed values share one signal, so a change in any of them makes bindings read all the
 * notifying properties again, straight from the center.
 */
#include "app/recorder/qt/RecorderCloudFacade.h"

namespace nolt {

RecorderCloudFacade::RecorderCloudFacade(RecorderCloudCenter& center, QObject* parent)
    : QObject(parent), center_(center) {
    const auto tell = [this] { emit changed(); };
    // A center value that a new property reads needs its own line here, or QML keeps showing the
    // old value.
    subscriptions_ += center_.preferences.observe(tell);
    subscriptions_ += center_.busy.observe(tell);
    subscriptions_ += center_.status.observe(tell);
    subscriptions_ += center_.error.observe(tell);
}

// The designated initialisers must follow the order in which RecorderCloudTexts declares its
// fields.
RecorderCloudTexts RecorderCloudFacade::texts() const {
    return {
        .heading = QStringLiteral("Encrypted cloud handoff"),
        .chooseTitle = QStringLiteral("Choose synced folder…"),
        .noFolder = QStringLiteral("No synced folder chosen."),
        .enableTitle = QStringLiteral("Receive recordings through my synced folder"),
        .enableHelp = QStringLiteral("Enable this on your phone too, with the same folder kept in step by your sync "
                                     "tool. Audio and recording details are encrypted before upload."),
        .checkTitle = QStringLiteral("Check cloud recordings"),
        .offHelp = QStringLiteral("Turning this off stops future cloud transfers. Files already queued in the synced "
                                  "folder remain until a computer receives them. The phone keeps its original "
                                  "recordings."),
    };
}

}  // namespace nolt
