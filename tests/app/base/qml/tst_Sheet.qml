import QtQuick
import QtQuick.Controls
import QtTest
import Nolt

// A sheet takes the keyboard when it opens, Tab and Shift+Tab go round its own controls and never
// reach the window behind it, Space presses its control rather than the one behind, and Escape
// closes it and gives the focus back to the control that opened it. Each opening starts on the
// control the first one did, wherever the person left the focus before.
TestCase {
    id: testCase
    name: "Sheet"
    when: windowShown
    visible: true
    width: 640
    height: 480

    Component {
        id: windowContent
        Item {
            id: content
            anchors.fill: parent
            property alias opener: opener
            property alias behind: behind
            property alias sheet: sheet
            property int behindPresses: 0
            property int sheetPresses: 0
            // The sheet's control that asks for the focus itself, if any.
            property string asks: ""
            Row {
                Button { id: opener; objectName: "opener"; text: "Open"; onClicked: sheet.open() }
                Button { id: behind; objectName: "behind"; text: "Behind"; onClicked: content.behindPresses++ }
            }
            Sheet {
                id: sheet
                parent: Overlay.overlay
                modal: true
                closePolicy: Popup.CloseOnEscape
                Column {
                    Button { objectName: "first"; text: "First"; onClicked: content.sheetPresses++ }
                    Button { objectName: "second"; text: "Second"; focus: content.asks === "second" }
                }
            }
        }
    }

    function focusedName() {
        const item = testCase.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_theSheetTakesTheFocusKeepsItAndGivesItBack() {
        const content = createTemporaryObject(windowContent, testCase)
        content.opener.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryCompare(content.sheet, "opened", true)
        compare(focusedName(), "first")
        const walked = []
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_Tab)
            walked.push(focusedName())
        }
        compare(walked, ["second", "first", "second", "first"])
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(focusedName(), "second")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(focusedName(), "first")
        keyClick(Qt.Key_Space)
        compare(content.sheetPresses, 1)
        compare(content.behindPresses, 0)
        keyClick(Qt.Key_Escape)
        tryCompare(content.sheet, "visible", false)
        compare(focusedName(), "opener")
    }

    function test_eachOpeningStartsOnTheControlTheFirstDid_data() {
        return [
            { "tag": "first control", "asks": "", "start": "first", "left": "second" },
            { "tag": "a control that asks", "asks": "second", "start": "second", "left": "first" },
        ]
    }

    function test_eachOpeningStartsOnTheControlTheFirstDid(data) {
        const content = createTemporaryObject(windowContent, testCase, { "asks": data.asks })
        for (let opening = 1; opening <= 3; ++opening) {
            content.opener.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(content.sheet, "opened", true)
            compare(focusedName(), data.start, "opening " + opening)
            keyClick(Qt.Key_Tab)
            compare(focusedName(), data.left)
            keyClick(Qt.Key_Escape)
            tryCompare(content.sheet, "visible", false)
            compare(focusedName(), "opener")
        }
    }
}
