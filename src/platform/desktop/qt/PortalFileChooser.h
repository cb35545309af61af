// FileChooser over the desktop portal: org.freedesktop.portal.FileChooser of
// org.freedesktop.portal.Desktop on the session bus (OpenFile for files and folders, SaveFile
// with the suggested name). Each choice is one portal request: its Response signal is
// subscribed at the request path the handle_token predicts before the call is made, so an
// early answer is not missed, and again at the returned handle when an older portal answers
// another one. Response 0 gives the chosen local files, 1 (cancelled) none, anything else an
// error; so does the portal leaving the bus before it answered. A saved name typed without the
// extension of the filter left chosen (the answer's current_filter, else the first) takes it
// (NameFilter::savedPath). A desktop whose portal lacks
// the FileChooser interface (its version property cannot be read) is "unavailable", and so is
// a request for files and folders in one panel, which the portal's chooser cannot show. A stop
// closes the request. A request names the X11 window the person asked from as its parent, so
// the chooser shows over it and modal to it.
//
// Main thread; the bus connection is given (Qt's shared session bus in the app).
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "platform/desktop/FileChooser.h"

namespace nolt {

class PortalFileChooser final : public QObject, public FileChooser {
    Q_OBJECT

public:
    explicit PortalFileChooser(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    Task<std::expected<std::vector<std::filesystem::path>, FileChooserError>> choose(
        FileChooserRequest request) override;

private:
    Task<std::expected<void, FileChooserError>> checkAvailable();

    QDBusConnection bus_;
};

}  // namespace nolt
