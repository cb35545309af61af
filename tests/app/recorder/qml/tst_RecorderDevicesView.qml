// The Devices tab over the app's real devices center (its keys in memory): off at first with no
// recorders, then a pairing with its QR code and code, cancelled; and the tab without a center.
import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "RecorderDevicesView"
    when: windowShown
    visible: true
    width: 760
    height: 900

    Component {
        id: tabComponent
        DevicesSettingsTab {
            width: 740
            height: 880
        }
    }
    Component {
        id: centerless
        RecorderDevicesView {
            devices: null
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
        App.settings.devices.cancelPairing()
        App.settings.devices.setEnabled(false)
        TestControl.settle()
    }

    function test_offAtFirstThenAPairingShowsItsCodeAndCancelEndsIt() {
        const tab = createTemporaryObject(tabComponent, testCase)
        waitForRendering(tab)
        const toggle = find(tab, (c) => c.text === "Receive recordings on the local network" && c.checkable === true)
        verify(toggle)
        verify(!toggle.checked)
        compare(named(tab, "devicesStatus").text, "Local handoff is off")
        verify(shown(withText(tab, "No recorders paired yet.")))
        verify(!shown(named(tab, "pairingSection")))
        verify(!shown(named(tab, "confirmSection")))
        grabImage(tab).save(TestControl.artifactPath("devices-off"))

        mouseClick(withText(tab, "Pair a recorder"))
        TestControl.settle()
        tryCompare(App.settings.devices, "pairing", true)
        verify(toggle.checked)
        verify(shown(named(tab, "pairingSection")))
        verify(shown(withText(tab, "Pair with Nolt Recorder")))
        const code = named(tab, "pairingCode")
        verify(/^[0-9]{6}$/.test(code.text), code.text)
        compare(TestControl.accessibleName(code), "Pairing code " + code.text)
        const qr = named(tab, "pairingQRCode")
        verify(qr.drawn)
        verify(shown(qr))
        compare(TestControl.accessibleName(qr), "Pairing QR code")
        // Whole pixels per module, inside the light margin.
        compare(qr.width % qr.modulePixels, 0)
        verify(App.settings.devices.link.startsWith("nolt-recorder://pair?mac="))
        verify(App.settings.devices.link.indexOf("code=" + code.text) > 0)
        verify(withText(tab, "Copy pairing link"))
        // The test runs without a system bus (tests/app/CMakeLists.txt), so no Avahi service
        // announces the pairing, and the tab says so instead of claiming it is ready.
        const notReady = "Not ready for local handoff. Nolt can't be found on the local network because the Avahi service isn't running on this computer."
        tryVerify(() => {
            TestControl.settle()
            return named(tab, "devicesStatus").text === notReady
        }, 10000, "the status says why the pairing is not announced")
        waitForRendering(tab)
        grabImage(tab).save(TestControl.artifactPath("devices-pairing"))

        mouseClick(withText(tab, "Cancel"))
        TestControl.settle()
        tryCompare(App.settings.devices, "pairing", false)
        verify(!shown(named(tab, "pairingSection")))
        tryCompare(named(tab, "devicesStatus"), "text", "Pair a recorder to receive recordings")
    }

    function test_withoutACenterTheViewShowsNothingToPair() {
        const view = createTemporaryObject(centerless, testCase)
        verify(!shown(named(view, "pairingSection")))
        compare(named(view, "pairingQRCode").drawn, false)
    }
}
