import QtQuick
import QtQuick.Templates as T

// Placed inside a checkable control (CheckBox, RadioButton, Switch, a checkable Button or
// MenuItem), makes a screen reader's press and toggle actions do what a click does: move the
// check as a click would, then emit toggled() and clicked() (a MenuItem's triggered() follows
// clicked()). Left alone, Qt may only flip `checked`, which a bound `checked` shows and no handler
// stores; on some controls and through some bridges it clicks the control itself as well, so the
// check is moved only where nothing moved it in the same turn of the event loop. An empty item of
// the control; lives on the GUI thread with it.
Item {
    id: click

    readonly property T.AbstractButton control: parent as T.AbstractButton
    // The control's check as of the last turn of the event loop: what it was before this action.
    property bool settled: false

    visible: false

    Component.onCompleted: settled = control ? control.checked : false

    // The action is finished in the next turn, once Qt's own handling of it has run.
    function perform() {
        finishing.before = click.settled
        finishing.restart()
    }

    Timer {
        id: finishing
        property bool before: false
        interval: 0
        onTriggered: {
            // A checked exclusive control stays checked when clicked, as a chosen radio does.
            const control = click.control
            if (control.checked === before && !(control.checked && control.autoExclusive)) control.toggle()
            click.settled = control.checked
            control.toggled()
            control.clicked()
        }
    }

    Timer {
        id: settle
        interval: 0
        onTriggered: click.settled = click.control.checked
    }

    Connections {
        target: click.control
        function onCheckedChanged() { settle.restart() }
    }

    Connections {
        target: click.control ? click.control.Accessible : null
        function onPressAction() { click.perform() }
        function onToggleAction() { click.perform() }
    }
}
