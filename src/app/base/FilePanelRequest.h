// What a file panel asks for: the desktop file chooser's request (a file or several to open, a
// file to save with a suggested name, or a folder, with its title, message, accept button,
// folder and name filters),
// shown by the desktop's chooser or by the app's own panel. Plain value; any thread.
#pragma once

#include "platform/desktop/FileChooserRequest.h"

namespace nolt {

using FilePanelRequest = FileChooserRequest;

}  // namespace nolt
