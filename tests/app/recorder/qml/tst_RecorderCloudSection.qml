// The Devices tab's cloud section over the app's real cloud center (its keys in memory): off at
// first with no folder, every control named for a screen reader, "Check cloud recordings" only
// while on; switching on without a synced folder says so and stays off; and no section without
// a center.
import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "RecorderCloudSection"
    when: windowShown
    visible: true
    width: 760
    height: 1100

    Component {
        id: tabComponent
        DevicesSettingsTab {
            width: 740
            height: 1080
        }
    }
    Component {
        id: centerless
        RecorderCloudSection {
            cloud: null
            width: 600
        }
    }

    function find(item, test) {
        if (!item) return null
        if (test(item)) return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], test)
            if (found) return found
        }
        return null
    }
    function named(item, name) { return find(item, (c) => c.objectName === name) }
    function withText(item, text) { return find(item, (c) => c.text === text) }
    // False for an item that is not there, so that a check of a missing text fails.
    function shown(item) {
        if (!item) return false
        for (let at = item; at; at = at.parent) {
            if (!at.visible) return false
        }
        return true
    }

    function cleanup() {
        App.settings.cloud.setEnabled(false)
        TestControl.settle()
    }

    function test_offAtFirstThenSwitchingOnWithoutAFolderSaysSoAndStaysOff() {
        const tab = createTemporaryObject(tabComponent, testCase)
        waitForRendering(tab)
        verify(shown(withText(tab, "Encrypted cloud handoff")))
        compare(named(tab, "cloudFolder").text, "No synced folder chosen.")
        const toggle = named(tab, "cloudSwitch")
        compare(toggle.text, "Receive recordings through my synced folder")
        verify(!toggle.checked)
        verify(toggle.enabled)
        compare(named(tab, "cloudStatus").text, "Cloud handoff is off")
        const check = named(tab, "checkCloud")
        verify(shown(check))
        verify(!check.enabled)
        verify(!shown(named(tab, "cloudError")))
        const rows = [
            [withText(tab, "Choose synced folder…"), "Choose synced folder…"],
            [toggle, "Receive recordings through my synced folder"],
            [check, "Check cloud recordings"],
            [withText(tab, "Encrypted cloud handoff"), "Encrypted cloud handoff"],
            [named(tab, "cloudStatus"), "Cloud handoff is off"],
        ]
        for (const [item, name] of rows) {
            verify(item, name)
            compare(TestControl.accessibleName(item), name)
        }
        grabImage(tab).save(TestControl.artifactPath("cloud-off"))

        mouseClick(toggle)
        TestControl.settle()
        tryCompare(App.settings.cloud, "busy", false)
        const error = named(tab, "cloudError")
        tryVerify(() => shown(error))
        compare(error.text, "Cloud handoff is unavailable. Choose a synced folder and unlock the keyring, or send locally.")
        compare(TestControl.accessibleName(error), error.text)
        verify(!App.settings.cloud.enabled)
        tryCompare(toggle, "checked", false)
        verify(!check.enabled)
        compare(named(tab, "cloudStatus").text, "Cloud handoff is off")
        waitForRendering(tab)
        grabImage(tab).save(TestControl.artifactPath("cloud-unavailable"))
    }

    function test_withoutACenterTheSectionIsAbsent() {
        const section = createTemporaryObject(centerless, testCase)
        verify(!section.visible)
    }
}
