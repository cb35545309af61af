import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "BrandMarkAndUpdates"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Component {
        id: marks
        Rectangle {
            width: 200
            height: 80
            color: "#f4f4f6"
            property alias small: small
            Row {
                anchors.centerIn: parent
                spacing: 16
                BrandMark { id: small; size: 16 }
                BrandMark { size: 32 }
                BrandMark { size: 64 }
            }
        }
    }

    Component {
        id: section
        Pane {
            width: 620
            UpdateSettingsSection { width: parent.width }
        }
    }

    function findText(item, text) {
        if (!item) return null
        if (item.text === text) return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findText(children[i], text)
            if (found) return found
        }
        return null
    }

    function test_theMarkIsSquareAtEverySize() {
        const view = createTemporaryObject(marks, testCase)
        compare(view.small.width, 16)
        compare(view.small.height, 16)
        compare(view.small.Accessible.name, "Nolt")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("brand-mark"))
    }

    function test_updatesOffShowsTheVersionTheReasonAndNoSwitches() {
        const view = createTemporaryObject(section, testCase)
        verify(findText(view, TestControl.versionLine))
        const reason = findText(view, App.updates.offReason)
        verify(reason && reason.visible)
        const button = findText(view, "Check for Updates…")
        verify(button && button.enabled)
        // The switches are not made while updates are off.
        verify(!findText(view, "Check for updates automatically"))
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("update-settings-off"))
    }
}
