import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The consent confirmations in a laptop-sized window: each is drawn as a dialog of its own
// width, centred, with its text wrapped inside it, however long the text.
TestCase {
    id: testCase
    name: "ConsentDialogs"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: stopComponent
        ConsentStopDialog {
            title: "Stop and delete the other participants' audio?"
            message: "Recording stops. Nolt deletes the call (system) audio from this computer and removes what was transcribed from it. Your microphone track, your notes and attachments stay. Statements confirmed against their audio become unverified. This can't be undone."
            confirmTitle: "Stop and delete their audio"
        }
    }
    Component {
        id: infoComponent
        ConsentInfoDialog {}
    }

    function findLabel(item, text) {
        if (!item) return null
        if (item instanceof Label && item.text === text) return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findLabel(children[i], text)
            if (found) return found
        }
        return null
    }

    function test_dialogsAreNarrowerThanTheWindow_data() {
        return [{ tag: "consent stop", component: stopComponent, grab: "consent-stop-dialog" },
                { tag: "consent explainer", component: infoComponent, grab: "consent-info-dialog" }]
    }

    function test_dialogsAreNarrowerThanTheWindow(data) {
        const dialog = createTemporaryObject(data.component, testCase)
        dialog.open()
        tryVerify(() => dialog.opened)
        verify(dialog.width <= 520, "the dialog is " + dialog.width + " wide")
        verify(dialog.x > 0 && dialog.x + dialog.width < testCase.width)
        if (dialog.message !== undefined) {
            const label = findLabel(dialog.contentItem, dialog.message)
            verify(label !== null)
            verify(label.width <= dialog.availableWidth)
            verify(label.lineCount > 1)
        }
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath(data.grab))
        dialog.close()
        tryVerify(() => !dialog.visible)
    }
}
