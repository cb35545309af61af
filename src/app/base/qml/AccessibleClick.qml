import QtQuick
import QtQuick.Templates as T

// Placed inside a checkable control (CheckBox, RadioButton, Switch, a checkable Button or
// MenuItem), makes a screen reader's press and toggle actions do what a click does: move the
// check as a click would, then emit toggled() and clicked() (a MenuItem's triggered() follows
// clicked()). Left alone, Qt only flips `checked`, which a bound `checked` shows and no handler
// stores. An empty item of the control; lives on the GUI thread with it.
Item {
    id: click

    readonly property T.AbstractButton control: parent as T.AbstractButton

    visible: false

    function perform() {
        // A checked exclusive control stays checked when clicked, as a chosen radio does.
        if (!(control.checked && control.autoExclusive)) control.toggle()
        control.toggled()
        control.clicked()
    }

    Connections {
        target: click.control ? click.control.Accessible : null
        function onPressAction() { click.perform() }
        function onToggleAction() { click.perform() }
    }
}
