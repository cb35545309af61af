import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "CallsSection"
    when: windowShown
    visible: true
    width: 640
    height: 900

    Component {
        id: tabComponent
        CalendarSettingsTab {
            width: 620
            height: 880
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
    function switchNamed(item, text) { return find(item, (c) => c.text === text && c.checkable === true) }
    function isOn(kind) { return App.settings.callDetection.switches[kind] }

    function cleanup() {
        App.settings.callDetection.setEnabled(true)
        App.settings.callDetection.setAppOn("zoom", true)
        TestControl.settle()
    }

    function test_theAppsOfLinuxWithTheirSwitches() {
        const tab = createTemporaryObject(tabComponent, testCase)
        waitForRendering(tab)
        compare(Array.from(App.settings.callDetection.apps, (row) => row.name),
                ["Zoom", "Microsoft Teams", "Slack huddles", "Webex", "Browser meetings", "Discord"])
        verify(switchNamed(tab, "Zoom").checked)
        verify(!switchNamed(tab, "Discord").checked)
        verify(find(tab, (c) => c.text === "Off unless you turn it on."))
        verify(find(tab, (c) => c.text === "What Nolt reads, and why"))
        const image = grabImage(tab)
        image.save(TestControl.artifactPath("calendar-settings-calls"))
    }

    function test_aSwitchSavesAtOnceAndTheMasterSwitchDisablesTheApps() {
        const tab = createTemporaryObject(tabComponent, testCase)
        waitForRendering(tab)
        const zoom = switchNamed(tab, "Zoom")
        mouseClick(zoom)
        TestControl.settle()
        compare(isOn("zoom"), false)
        tryCompare(switchNamed(tab, "Zoom"), "checked", false)
        mouseClick(switchNamed(tab, "Offer to start notes when a call app uses the microphone"))
        TestControl.settle()
        compare(App.settings.callDetection.enabled, false)
        tryCompare(switchNamed(tab, "Zoom"), "enabled", false)
    }
}
