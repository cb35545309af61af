// Nolt's brand images drawn for the desktop: the application icon (the same mark as the
// BrandMark view, a white speech bubble with a quotation mark on a purple rounded square) and
// the tray image, the mark with a coloured dot in its bottom-right corner while a recording
// runs: red, grey while paused, orange when it needs attention. Main thread.
#pragma once

#include <QImage>

#include "app/shell/TrayStatus.h"

namespace nolt::BrandIcon {

// The mark `size` pixels square, with the badge's dot (none for TrayStatus::Badge::none).
QImage image(int size, TrayStatus::Badge badge = TrayStatus::Badge::none);
// Sets the application's window icon from the mark.
void installApplicationIcon();

}  // namespace nolt::BrandIcon
