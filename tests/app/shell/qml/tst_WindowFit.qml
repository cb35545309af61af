import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// Every window of the app on the screen this test runs on (a laptop's 1024x700, or a large
// desktop's): each opens inside the screen with room for a title bar, at the size it wants where
// the screen has room for it, can be made small enough for a 1024x700 screen, and is not held at
// a size; the Settings window keeps "Save settings" in view on each of its tabs.
TestCase {
    id: testCase
    name: "WindowFit"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component { id: mainWindow; Main {} }
    Component { id: settingsWindow; SettingsWindow {} }
    Component { id: feedbackWindow; FeedbackWindow {} }
    Component { id: reviewWindow; SpeakerReviewWindow {} }

    // The screen's work area, and the least a title bar and borders take of it.
    readonly property int areaWidth: Math.min(Screen.width, Screen.desktopAvailableWidth)
    readonly property int areaHeight: Math.min(Screen.height, Screen.desktopAvailableHeight)
    readonly property int titleBar: 24
    readonly property int border: 2
    // What a 1024x700 screen leaves a window under a title bar.
    readonly property int laptopWidth: 1024 - 2 * border
    readonly property int laptopHeight: 700 - titleBar - 2 * border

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

    function test_eachWindowOpensInsideTheScreen_data() {
        return [
            { tag: "main", component: mainWindow, width: 1180, height: 760 },
            { tag: "settings", component: settingsWindow, width: 760, height: 740 },
            { tag: "feedback", component: feedbackWindow, width: 560, height: 740 },
            { tag: "speaker review", component: reviewWindow, width: 980, height: 740 },
        ]
    }
    function test_eachWindowOpensInsideTheScreen(data) {
        const window = createTemporaryObject(data.component, testCase)
        verify(window)
        const fits = data.width + 2 * border <= areaWidth && data.height + titleBar + 2 * border <= areaHeight
        verify(window.width + 2 * border <= areaWidth, "width " + window.width + " on a screen " + areaWidth + " wide")
        verify(window.height + titleBar + 2 * border <= areaHeight,
               "height " + window.height + " on a screen " + areaHeight + " high")
        if (fits) {
            compare(window.width, data.width)
            compare(window.height, data.height)
        } else {
            // Not a sliver either: as much of the screen as the frame leaves.
            verify(window.width >= Math.min(data.width, areaWidth - 24))
            verify(window.height >= Math.min(data.height, areaHeight - 80))
        }
        verify(window.minimumWidth <= window.width && window.minimumHeight <= window.height)
        verify(window.minimumWidth <= laptopWidth, "least width " + window.minimumWidth)
        verify(window.minimumHeight <= laptopHeight, "least height " + window.minimumHeight)
        verify(window.maximumWidth >= areaWidth && window.maximumHeight >= areaHeight, "held at a size")
    }

    // A new meeting in the main window as it opens on this screen: the transcript column's
    // controls stay inside it.
    function test_theTranscriptColumnKeepsItsControlsInside() {
        const window = createTemporaryObject(mainWindow, testCase)
        App.library.newMeeting()
        TestControl.settle()
        tryVerify(() => find(window.contentItem, (item) => item.objectName === "rememberChoice" && item.visible) !== null)
        const column = find(window.contentItem, (item) => item.objectName === "transcriptColumn")
        waitForItemPolished(column)
        waitForRendering(window.contentItem)
        const right = column.mapToItem(window.contentItem, column.width, 0).x
        for (const name of ["captureMode", "rememberChoice", "languageMenu"]) {
            const control = find(column, (item) => item.objectName === name && item.visible)
            verify(control, name)
            const end = control.mapToItem(window.contentItem, control.width, 0).x
            verify(end <= right + 0.5, name + " ends at " + end + ", past the column's " + right)
        }
        grabImage(window.contentItem).save(TestControl.artifactPath("window-fit-new-meeting"))
    }

    // A meeting whose notes were written, with the long footer its writer's cost gives, in the
    // main window as it opens on this screen: everything the pane holds stays inside the window,
    // the header's More button too, which Tab reaches from the notes.
    function test_aMeetingWithWrittenNotesKeepsItsHeaderInside() {
        const window = createTemporaryObject(mainWindow, testCase)
        App.library.openMeeting(DetailTestControl.meeting("written"))
        TestControl.settle()
        tryVerify(() => find(window.contentItem, (item) => item.objectName === "costLine" && item.visible) !== null)
        const pane = find(window.contentItem, (item) => item.objectName === "meetingDetailPane")
        waitForItemPolished(pane)
        waitForRendering(window.contentItem)
        grabImage(window.contentItem).save(TestControl.artifactPath("window-fit-written-notes"))
        const right = pane.mapToItem(window.contentItem, pane.width, 0).x
        verify(right <= window.contentItem.width + 0.5, "the pane ends at " + right + ", past the window's " + window.contentItem.width)
        for (const name of ["moreButton", "footer", "workingArea"]) {
            const item = find(pane, (child) => child.objectName === name && child.visible)
            verify(item, name)
            const end = item.mapToItem(window.contentItem, item.width, 0).x
            verify(end <= right + 0.5, name + " ends at " + end + ", past the pane's " + right)
        }
    }

    function test_saveSettingsStaysInViewOnEveryTab() {
        const window = createTemporaryObject(settingsWindow, testCase)
        App.settings.open()
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        const tabs = find(window.contentItem, (item) => item.objectName === "settingsSections")
        verify(tabs)
        for (let index = 0; index < App.settings.tabs.length; ++index) {
            const title = App.settings.tabs[index].title
            const tab = find(tabs, (item) => item.autoExclusive === true && item.Accessible.name === title)
            verify(tab, title)
            mouseClick(tab)
            waitForRendering(window.contentItem)
            const save = find(window.contentItem, (item) => item.text === "Save settings" && item.visible)
            verify(save, title)
            const bottom = save.mapToItem(window.contentItem, 0, save.height).y
            verify(bottom <= window.height, "\"Save settings\" ends at " + bottom + " on " + title)
            verify(window.height + titleBar + 2 * border <= areaHeight, title)
            grabImage(window.contentItem).save(TestControl.artifactPath("settings-fit-" + index))
        }
        window.close()
    }
}
