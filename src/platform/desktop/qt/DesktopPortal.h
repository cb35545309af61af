// Where the desktop portal answers on the session bus: its bus name and the one object that
// serves its interfaces (the file chooser, links, settings). Any thread.
#pragma once

#include <QString>

namespace nolt::desktopPortal {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

}  // namespace nolt::desktopPortal
