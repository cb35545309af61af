import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The storage manager as a screen reader works it: ticking a meeting's row through its toggle
// or press action selects the meeting, as a click does, and "Delete audio for selected…" follows.
TestCase {
    id: testCase
    name: "StorageManagerSheet"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: sheetComponent
        StorageManagerSheet { storage: App.settings.storage }
    }

    function test_aRowTickedByItsAccessibleActionIsSelected_data() {
        return [{tag: "toggle", action: "Toggle"}, {tag: "press", action: "Press"}]
    }

    function test_aRowTickedByItsAccessibleActionIsSelected(row) {
        App.home.exploreSample()
        TestControl.settle()
        const sheet = createTemporaryObject(sheetComponent, testCase)
        verify(sheet)
        sheet.open()
        tryVerify(() => sheet.opened)
        tryVerify(() => {
            TestControl.settle()
            return findChild(sheet.contentItem, "storageRow0") !== null
        }, 5000, "the demo meeting is listed")
        // The list is measured as the sheet opens: its rows are final once the count stays.
        TestControl.advance(1)
        TestControl.settle()
        const box = () => findChild(sheet.contentItem, "storageRow0")
        const remove = findChild(sheet.contentItem, "deleteSelectedAudio")
        compare(sheet.rows.selectedCount, 0)
        verify(!remove.enabled)

        // The action is finished in the event loop's next turn, as a screen reader's would be.
        verify(TestControl.performAccessibleAction(box(), row.action))
        tryVerify(() => { TestControl.settle(); return sheet.rows.selectedCount === 1 }, 5000, "the row is selected")
        verify(box().checked)
        verify(remove.enabled)

        verify(TestControl.performAccessibleAction(box(), row.action))
        tryVerify(() => { TestControl.settle(); return sheet.rows.selectedCount === 0 }, 5000, "the row is deselected")
        verify(!box().checked)
        verify(!remove.enabled)
        sheet.close()
    }
}
