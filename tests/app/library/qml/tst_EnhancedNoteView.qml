import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The demo meeting's AI notes as a person reads and checks them: its two confirmed statements,
// the passage tray of a confirmed and of a suggested statement, and the keys that move through it.
TestCase {
    id: testCase
    name: "EnhancedNoteView"
    when: windowShown
    visible: true
    width: 760
    height: 720

    Component {
        id: page
        Rectangle {
            property alias notes: notes
            width: testCase.width
            height: testCase.height
            color: palette.base
            EnhancedNoteView {
                id: notes
                anchors.fill: parent
                focus: true
            }
        }
    }

    function claimRows(column) {
        const rows = []
        const children = column.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const row = children[i]
            if (row.kind === "claim") rows.push(row)
        }
        return rows
    }

    function claimRow(column, start) {
        const found = claimRows(column).filter((row) => row.styledText.startsWith(start))
        return found.length > 0 ? found[0] : null
    }

    // A part of the chosen statement's tray (no other statement has one).
    function inTray(shown, name) {
        const column = findChild(shown, "noteColumn")
        const chosen = claimRows(column).filter((row) => row.selected)
        return chosen.length === 1 ? findChild(chosen[0], name) : null
    }

    function showDemoNotes() {
        App.home.exploreSample()
        compare(App.home.demoError, "")
        tryVerify(() => {
            TestControl.settle()
            return App.library.selectedMeetingID !== ""
        }, 5000, "the demo meeting is installed and chosen")
        const shown = createTemporaryObject(page, testCase)
        verify(shown)
        shown.notes.meetingID = App.library.selectedMeetingID
        const column = findChild(shown, "noteColumn")
        verify(column)
        tryVerify(() => {
            TestControl.settle()
            return claimRows(column).length >= 8
        }, 5000, "the notes show their statements, not " + column.count + " rows")
        waitForItemPolished(column)
        waitForRendering(shown)
        return shown
    }

    function test_theDemoNotesShowTwoConfirmedStatements() {
        const shown = showDemoNotes()
        const column = findChild(shown, "noteColumn")
        const confirmed = claimRows(column).filter((row) => row.claimState === "confirmed")
        compare(confirmed.length, 2)
        verify(claimRow(column, "A failed payment must show").claimState === "confirmed")
        verify(claimRow(column, "Priya Raman will send").claimState === "confirmed")
        for (const row of claimRows(column)) verify(row.symbol !== "", row.styledText + " has its marker")
    }

    function test_aConfirmedStatementOpensItsPassage() {
        const shown = showDemoNotes()
        const note = shown.notes.note
        const column = findChild(shown, "noteColumn")
        const row = claimRow(column, "A failed payment must show")
        mouseClick(row, 40, 8)
        TestControl.settle()
        verify(note.hasTray)
        verify(note.hasPassage)
        verify(note.passageConfirmed)
        verify(note.passageText.indexOf("The team agreed that a failed payment must show a clear recovery message.") >= 0,
               note.passageText)
        tryVerify(() => inTray(shown, "showSource").visible)
        verify(inTray(shown, "exportClip").visible)
        verify(inTray(shown, "removeConfirmation").visible)
        verify(!inTray(shown, "confirmPassage").visible)
        verify(!inTray(shown, "playItFirst").visible)
        waitForRendering(shown)
        grabImage(shown).save(TestControl.artifactPath("enhanced-note-confirmed-tray"))
        keyClick(Qt.Key_Escape)
        TestControl.settle()
        verify(!note.hasTray)
        compare(note.selectedKey, "")
    }

    function test_aSuggestedPassageIsConfirmedOnlyOncePlayed() {
        const shown = showDemoNotes()
        const note = shown.notes.note
        const column = findChild(shown, "noteColumn")
        mouseClick(claimRow(column, "The launch is set for Friday"), 40, 8)
        TestControl.settle()
        verify(note.hasTray)
        verify(!note.passageConfirmed)
        verify(note.hasPassage, "the statement has a suggested passage")
        const confirm = inTray(shown, "confirmPassage")
        tryVerify(() => confirm.visible)
        verify(!confirm.enabled)
        verify(inTray(shown, "playItFirst").visible)
        verify(inTray(shown, "chooseAnother").visible)
        waitForRendering(shown)
        grabImage(shown).save(TestControl.artifactPath("enhanced-note-suggested-tray"))

        mouseClick(inTray(shown, "playPassage"))
        TestControl.settle()
        tryVerify(() => confirm.enabled)
        verify(!inTray(shown, "playItFirst").visible)

        // Down moves to the next statement and its tray.
        column.forceActiveFocus()
        const before = note.selectedKey
        keyClick(Qt.Key_Down)
        TestControl.settle()
        verify(note.selectedKey !== before)
        verify(note.hasTray)
        keyClick(Qt.Key_Escape)
        TestControl.settle()
        verify(!note.hasTray)
    }

    // Only the chosen statement holds a tray: a screen reader meets "Play 00:07" and "Confirm with
    // this passage" once, where they are drawn, with no hidden copies before them.
    function test_theChosenStatementsTrayButtonsAreTheOnlyOnes() {
        const shown = showDemoNotes()
        const column = findChild(shown, "noteColumn")
        mouseClick(claimRow(column, "The launch is set for Friday"), 40, 8)
        TestControl.settle()
        verify(shown.notes.note.hasTray)
        for (const name of ["playPassage", "confirmPassage", "chooseAnother"]) {
            const found = claimRows(column).map((row) => findChild(row, name)).filter((item) => item !== null)
            compare(found.length, 1, name + " is in one tray")
            tryVerify(() => found[0].visible && found[0].width > 0 && found[0].height > 0, 5000, name + " is drawn")
            verify(TestControl.accessibleInTree(found[0]), name + " is in the accessibility tree")
        }
        keyClick(Qt.Key_Escape)
        TestControl.settle()
        verify(!shown.notes.note.hasTray)
    }

    // A screen reader finds each statement as one element with its own two actions, and
    // performing them plays the passage and points the transcript at the statement.
    function test_theScreenReaderPlaysAStatementsPassageAndChoosesAnother() {
        const shown = showDemoNotes()
        const column = findChild(shown, "noteColumn")
        const row = claimRow(column, "The launch is set for Friday")
        const line = findChild(row, "statement")
        verify(line)
        compare(TestControl.accessibleName(line), row.accessibleLabel)
        verify(TestControl.accessibleInTree(line), "the statement is a child of the notes list")
        compare(TestControl.accessibleActions(line).slice(1), ["Play passage", "Choose another passage"])

        const plays = TestControl.count("notePlays")
        verify(TestControl.performAccessibleAction(line, "Play passage"))
        TestControl.settle()
        compare(TestControl.count("notePlays"), plays + 1)

        verify(TestControl.performAccessibleAction(line, "Choose another passage"))
        TestControl.settle()
        verify(App.meetingDetail.transcriptQuery.startsWith("The launch is set for Friday"), App.meetingDetail.transcriptQuery)

        // Press toggles the statement's tray as a click does.
        verify(TestControl.performAccessibleAction(line, TestControl.accessibleActions(line)[0]))
        TestControl.settle()
        verify(shown.notes.note.hasTray)
        keyClick(Qt.Key_Escape)
        TestControl.settle()
    }

    // The buttons go under one another when the line is too narrow for them.
    function test_aNarrowTrayStacksItsButtons() {
        const shown = showDemoNotes()
        shown.width = 300
        const note = shown.notes.note
        const column = findChild(shown, "noteColumn")
        waitForItemPolished(column)
        mouseClick(claimRow(column, "A failed payment must show"), 40, 8)
        TestControl.settle()
        const source = inTray(shown, "showSource")
        const clip = inTray(shown, "exportClip")
        tryVerify(() => source.visible && clip.visible)
        waitForItemPolished(source.parent)
        waitForRendering(shown)
        grabImage(shown).save(TestControl.artifactPath("enhanced-note-narrow-tray"))
        verify(clip.y > source.y, "the buttons are stacked: " + source.parent.columns + " columns in " + column.width)
        verify(source.width >= source.implicitWidth)
        keyClick(Qt.Key_Escape)
        TestControl.settle()
        verify(!note.hasTray)
    }

    // The view (flickable) shows the whole of item.
    function inView(flickable, item) {
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        return top >= flickable.contentY && top + item.height <= flickable.contentY + flickable.height
    }

    // On a laptop's short notes column: the bar tells there is more, and Tab into a tray below
    // the view scrolls to the button.
    function test_aShortColumnShowsItsBarAndScrollsToTheFocusedTrayButton() {
        const shown = showDemoNotes()
        const note = shown.notes.note
        const column = findChild(shown, "noteColumn")
        const row = claimRow(column, "A failed payment must show")
        shown.height = 200
        waitForItemPolished(column)
        const bar = column.parent.ScrollBar.vertical
        verify(bar, "the notes scroll in a view with a bar")
        verify(!bar.active, "nobody scrolls the notes")
        tryCompare(bar.contentItem, "opacity", 0.75)
        note.toggle(row.claimKey)
        TestControl.settle()
        const source = inTray(shown, "showSource")
        tryVerify(() => source && source.visible)
        column.positionViewAtIndex(row.index, ListView.End)
        waitForItemPolished(column)
        verify(!inView(column, source), "the tray lies below the view")
        source.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => inView(column, source), 1000, "the focused button is scrolled into view")
        keyClick(Qt.Key_Escape)
        TestControl.settle()
    }

    // Runs last (the test functions go in name order): the demo's recording is gone afterwards.
    function test_withoutItsRecordingAStatementSaysWhyItHasNoPassage() {
        const shown = showDemoNotes()
        const note = shown.notes.note
        compare(TestControl.loseRecordings(App.library.selectedMeetingID), 1)
        const column = findChild(shown, "noteColumn")
        mouseClick(claimRow(column, "The launch is set for Friday"), 40, 8)
        TestControl.settle()
        verify(note.hasTray)
        verify(!note.hasPassage)
        verify(note.noPassageText !== "")
        verify(!inTray(shown, "playPassage").visible)
        keyClick(Qt.Key_Escape)
        TestControl.settle()
    }
}
