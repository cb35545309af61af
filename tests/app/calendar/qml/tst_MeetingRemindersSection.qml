import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "MeetingRemindersSection"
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

    function cleanup() {
        App.settings.calendars.setStartNudges(true)
        App.settings.calendars.setEndNudges(true)
        TestControl.settle()
    }

    function test_bothRemindersAreOnAtFirstAndEachSwitchSavesAtOnce() {
        const tab = createTemporaryObject(tabComponent, testCase)
        waitForRendering(tab)
        verify(find(tab, (c) => c.text === "Meeting reminders"))
        const start = switchNamed(tab, "Offer to start notes when a video meeting begins")
        const end = switchNamed(tab, "Offer to stop after a meeting goes quiet")
        verify(start.checked)
        verify(end.checked)
        const image = grabImage(tab)
        image.save(TestControl.artifactPath("calendar-settings-reminders"))

        mouseClick(start)
        TestControl.settle()
        compare(App.settings.calendars.startNudges, false)
        compare(App.settings.calendars.endNudges, true)
        mouseClick(end)
        TestControl.settle()
        compare(App.settings.calendars.endNudges, false)
        tryCompare(switchNamed(tab, "Offer to stop after a meeting goes quiet"), "checked", false)
    }
}
