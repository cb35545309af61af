/*
 * Answers the host's property reads and clicks by passing them to the StatusNotifierTray. No value
 * is cached here, so a read that follows a change signal gets what the tray holds at that moment.
 */
#include "platform/tray/qt/StatusNotifierItemAdaptor.h"

#include "platform/tray/qt/StatusNotifierTray.h"

namespace nolt {

// `object` becomes the parent: QtDBus finds an adaptor among the children of the exported object,
// and the parent deletes it.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(QObject* object, StatusNotifierTray& tray)
    : QDBusAbstractAdaptor(object), tray_(tray) {}

QString StatusNotifierItemAdaptor::id() const { return tray_.id(); }
QString StatusNotifierItemAdaptor::title() const { return tray_.title(); }
QString StatusNotifierItemAdaptor::status() const { return tray_.status(); }
TrayPixmaps StatusNotifierItemAdaptor::iconPixmap() const { return tray_.pixmaps(); }
TrayToolTip StatusNotifierItemAdaptor::toolTip() const { return tray_.toolTip(); }
QString StatusNotifierItemAdaptor::label() const { return tray_.label(); }
QDBusObjectPath StatusNotifierItemAdaptor::menu() const {
    return QDBusObjectPath(QString::fromLatin1(StatusNotifierTray::menuPath));
}

void StatusNotifierItemAdaptor::Activate(int, int) { tray_.activate(); }
// A secondary click does the same as a plain one.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) { tray_.activate(); }
// The host shows the menu itself from the menu path.
void StatusNotifierItemAdaptor::ContextMenu(int, int) {}
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

}  // namespace nolt
