// A row of segments of which one is chosen, as tabs are (the Settings sections, the API key
// panel's providers, the notes picker, where a call played). Each segment is a checkable button
// that a screen reader meets as a check box, checked while chosen, and presses like any button:
// Qt Quick's page tabs offer no press action of their own. A keyboard user reaches a segment
// with Tab and chooses it with Space; Left and Right choose the neighbouring segment and move the
// focus with it. The owner keeps currentIndex: a choice only emits chosen(index). Segment
// objects are named "segment_<title>".
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

RowLayout {
    id: picker

    // The segments' titles in order; an "&" shows as itself.
    property list<string> titles
    // A theme icon above each title, or none when empty.
    property list<string> icons
    property int currentIndex: 0
    // Whether the segments share the row's width, else each takes its own.
    property bool fillsWidth: true

    signal chosen(int index)

    // Chooses the segment at `at`, when there is one, and gives it the focus.
    function step(at) {
        if (at < 0 || at >= picker.titles.length) return
        picker.chosen(at)
        segments.itemAt(at).forceActiveFocus(Qt.TabFocusReason)
    }

    // Gives the chosen segment the focus, as a window that opens on it does.
    function focusCurrent() {
        const segment = segments.itemAt(picker.currentIndex)
        if (segment) segment.forceActiveFocus(Qt.OtherFocusReason)
    }

    spacing: 0
    Accessible.role: Accessible.Grouping

    Repeater {
        id: segments
        model: picker.titles
        Button {
            id: segment
            required property string modelData
            required property int index
            objectName: "segment_" + segment.modelData
            // A button's text takes "&" as a mnemonic mark.
            text: segment.modelData.replace("&", "&&")
            icon.name: segment.index < picker.icons.length ? picker.icons[segment.index] : ""
            display: picker.icons.length > 0 ? AbstractButton.TextUnderIcon : AbstractButton.TextOnly
            // The chosen segment stays checked when clicked again.
            checkable: true
            autoExclusive: true
            checked: segment.index === picker.currentIndex
            AccessibleClick {}
            Layout.fillWidth: picker.fillsWidth
            Accessible.name: segment.modelData
            onClicked: picker.chosen(segment.index)
            Keys.onLeftPressed: picker.step(segment.index - 1)
            Keys.onRightPressed: picker.step(segment.index + 1)
        }
    }
}
