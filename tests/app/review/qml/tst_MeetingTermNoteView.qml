import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// A term note stated as a person does it: "Add term note" in the rough notes opens the sheet over
// the window, two equal phrases are refused with its message under the fields, and a heard-as
// phrase with its spelling is saved with Return, closing the sheet and listing the note in the
// notes, and Escape puts the sheet away.
TestCase {
    id: testCase
    name: "MeetingTermNoteView"
    when: windowShown
    visible: true
    width: 1200
    height: 860

    Component {
        id: page
        Item {
            anchors.fill: parent
            property alias pane: pane
            MeetingDetailPane {
                id: pane
                anchors.fill: parent
            }
            MeetingTermNoteView {}
        }
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (const character of text)
            keyClick(character)
    }

    function cleanup() {
        DetailTestControl.endWork()
    }

    function test_aRefusedNoteStaysOpenAndASavedOneIsListed() {
        const id = DetailTestControl.meeting("ready")
        App.library.openMeeting(id)
        const shown = createTemporaryObject(page, testCase)
        shown.pane.meetingID = id
        tryCompare(App.meetingDetail, "exists", true)
        mouseClick(findChild(shown.pane, "segment_My notes"))
        const add = findChild(shown.pane, "addTermNoteButton")
        // The notes scroll in their column: the button takes a click once the column is laid out.
        const notes = findChild(shown.pane, "notesScroll")
        tryVerify(() => add.visible && notes.height > 0)
        mouseClick(add)
        tryVerify(() => App.termNote.open)
        compare(App.library.sheet, "")
        const sheet = findChild(Overlay.overlay, "termNote")
        verify(sheet)
        tryVerify(() => findChild(sheet, "termHeardAs").activeFocus)
        compare(findChild(sheet, "termSeconds").text, "0")
        verify(!findChild(sheet, "termNoteError").visible)

        typeInto(findChild(sheet, "termHeardAs"), "Jo Anna")
        typeInto(findChild(sheet, "termCanonical"), "Jo Anna")
        mouseClick(findChild(sheet, "termNoteSave"))
        tryVerify(() => findChild(sheet, "termNoteError").visible)
        compare(findChild(sheet, "termNoteError").text,
                "Enter two different, short name or acronym phrases and a valid meeting time.")
        verify(App.termNote.open)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("term-note-refused"))

        typeInto(findChild(sheet, "termCanonical"), "Joanna")
        typeInto(findChild(sheet, "termSeconds"), "12.5")
        keyClick(Qt.Key_Return)
        tryVerify(() => !App.termNote.open)
        tryCompare(App.meetingDetail.notes.termRows, "length", 1)
        compare(App.meetingDetail.notes.termRows[0].text, "Jo Anna → Joanna · after 00:12")
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("term-note-saved"))

        // Escape puts the sheet away without saving, wherever the focus is in it.
        mouseClick(add)
        tryVerify(() => App.termNote.open)
        tryVerify(() => findChild(sheet, "termHeardAs").activeFocus)
        keyClick("X")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !App.termNote.open)
        compare(App.meetingDetail.notes.termRows.length, 1)
    }
}
