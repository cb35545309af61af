// Makes every button of Qt Quick Controls (push and tool buttons, check boxes, switches, radio
// buttons, menu entries, delegates, tab buttons and the app's own AbstractButton controls)
// answer its accessibility actions. Qt 6.4 lists "Press" (and "Toggle" for a toggle) for them but
// performing it does nothing, so a screen reader's activation was reported as done while nothing
// happened. Each button's press and toggle actions do what Space on the focused button does:
// a disabled button stays untouched, a toggle changes, and the button's clicked handler or
// action runs as for a person. Views must not handle Accessible.onPressAction on a button
// themselves, or both would run. Main thread.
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
