import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "LibraryBackupViews"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Component {
        id: page
        Item {
            anchors.fill: parent
            LibraryBackupSettingsRow {
                x: 20
                y: 20
                width: 600
            }
            LibraryBackupSheet {}
        }
    }

    function test_aBackupShowsItsProgressSheetAndCancels() {
        const shown = createTemporaryObject(page, testCase)
        verify(shown)
        const backup = App.libraryBackup
        compare(findChild(shown, "lastBackup").text, "Never")
        const suggestion = findChild(shown, "suggestion")
        verify(suggestion.visible)
        compare(suggestion.text, "You have 3 meetings and no backup yet. A backup copies them to a folder or drive you choose.")
        const backUp = findChild(shown, "backUpButton")
        compare(backUp.text, "Back Up Library…")
        verify(backUp.enabled)

        mouseClick(backUp)
        TestControl.settle()
        verify(backup.running)
        compare(backup.title, "Backing up your library…")
        compare(backup.detail, "Preparing…")
        verify(backup.preparing)
        verify(!backUp.enabled)
        verify(!findChild(shown, "restoreButton").enabled)
        const cancel = findChild(Overlay.overlay, "cancelButton")
        verify(cancel)
        compare(cancel.text, "Cancel")
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("library-backup-progress"))

        // Escape cancels like the button; the sheet stays until the command has ended.
        keyClick(Qt.Key_Escape)
        compare(cancel.text, "Cancelling…")
        verify(!cancel.enabled)
        verify(backup.running)

        verify(TestControl.finishBackup())
        verify(!backup.running)
        verify(backUp.enabled)
        verify(App.prompts.active)
        verify(App.prompts.title === "Backup cancelled" || App.prompts.title === "Backup complete")
        App.prompts.choose(App.prompts.buttonLabels.length - 1)
        TestControl.settle()
    }
}
