import QtQuick
import QtQuick.Controls
import QtTest
import Nolt

// A row of segments shows its owner's choice, asks for a new one when a segment is clicked or
// the arrow keys move along the row, and keeps the chosen segment checked when it is clicked
// again.
TestCase {
    id: testCase
    name: "SegmentRow"
    when: windowShown
    visible: true
    width: 500
    height: 120

    Component {
        id: rowComponent
        SegmentRow {
            id: row
            property var asked: []
            titles: ["Setup", "AI & cost", "Help"]
            // The owner takes every choice, as the views do.
            onChosen: (index) => { row.asked.push(index); row.currentIndex = index }
        }
    }

    function segment(row, title) { return findChild(row, "segment_" + title) }
    function checkedTitles(row) {
        return ["Setup", "AI & cost", "Help"].filter((title) => segment(row, title).checked)
    }

    function test_aClickChoosesAndTheChosenStaysChecked() {
        const row = createTemporaryObject(rowComponent, testCase)
        compare(checkedTitles(row), ["Setup"])
        // The ampersand shows as itself.
        compare(segment(row, "AI & cost").text, "AI && cost")
        compare(segment(row, "AI & cost").Accessible.name, "AI & cost")
        mouseClick(segment(row, "AI & cost"))
        compare(Array.from(row.asked), [1])
        compare(checkedTitles(row), ["AI & cost"])
        mouseClick(segment(row, "AI & cost"))
        compare(checkedTitles(row), ["AI & cost"])
    }

    function test_theOwnersChoiceIsShown() {
        const row = createTemporaryObject(rowComponent, testCase)
        mouseClick(segment(row, "Help"))
        row.currentIndex = 0
        compare(checkedTitles(row), ["Setup"])
        compare(Array.from(row.asked), [2])
    }

    function test_arrowKeysChooseTheNeighbourAndTakeTheFocus() {
        const row = createTemporaryObject(rowComponent, testCase)
        segment(row, "Setup").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(checkedTitles(row), ["AI & cost"])
        verify(segment(row, "AI & cost").activeFocus)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        // The row's end stays the end.
        compare(checkedTitles(row), ["Help"])
        compare(Array.from(row.asked), [1, 2])
        keyClick(Qt.Key_Left)
        compare(checkedTitles(row), ["AI & cost"])
        verify(segment(row, "AI & cost").activeFocus)
    }
}
