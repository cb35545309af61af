// Makes every button of Qt Quick Controls (push and tool buttons, check boxes, switches, radio
// buttons, menu entries, delegates, tab buttons and the app's own AbstractButton controls) and
// every drop-down list answer its accessibility actions. Qt 6.4 lists "Press" (and "Toggle" for
// a toggle) for the buttons but performing it does nothing, so a screen reader's activation was
// reported as done while nothing happened; a drop-down list it offers only a focus action. Each
// one's press and toggle actions do what Space on the focused control does: a disabled control
// stays untouched, a toggle changes, the button's clicked handler or action runs as for a
// person, and a drop-down list opens its list, whose entries are buttons in turn. Views must not
// handle Accessible.onPressAction on such a control themselves, or both would run. Main thread.
#pragma once

#include <QObject>

class QQmlEngine;

namespace nolt {

class AccessibleButtonActions : public QObject {
    Q_OBJECT

public:
    // Installs the mend for the buttons of every view the engine loads afterwards; call it
    // before loading the first view. Installing it again changes nothing.
    static void install(QQmlEngine& engine);

private slots:
    // Performs the action of the button whose Accessible object sent it.
    void press();
};

}  // namespace nolt
