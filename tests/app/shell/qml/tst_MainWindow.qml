import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "MainWindow"
    when: windowShown
    visible: true

    Component {
        id: mainWindow
        Main {}
    }

    Component {
        id: sharedTip
        Item {
            readonly property var tip: ToolTip.toolTip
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

    function test_opensOnTheLibrary() {
        const before = TestControl.count("startSteps")
        const window = createTemporaryObject(mainWindow, testCase)
        verify(window)
        compare(window.title, "Nolt")
        // Its least size, or on a smaller screen the room there is.
        verify(window.minimumWidth >= Math.min(980, window.roomWidth) && window.minimumHeight >= Math.min(640, window.roomHeight))
        compare(TestControl.count("startSteps"), before + 1)

        const newMeeting = findText(window.contentItem, "New Meeting")
        verify(newMeeting)
        verify(findText(window.contentItem, "MEETING LIBRARY"))
        const list = findChild(window.contentItem, "libraryList")
        verify(list)
        const meetings = list.count
        waitForRendering(window.contentItem)
        const grab = grabImage(window.contentItem)
        grab.save(TestControl.artifactPath("main-window"))

        mouseClick(newMeeting)
        TestControl.settle()
        tryCompare(list, "count", meetings + 1)
    }

    // Asked to come to the front (a notes alert's "Open AI & cost", a nudge, a second launch),
    // the window keeps its state: maximised stays maximised, and a minimised one shows again.
    function test_comingToTheFrontKeepsTheWindowsState() {
        const window = createTemporaryObject(mainWindow, testCase)
        window.showMaximized()
        tryCompare(window, "visibility", Window.Maximized)
        TestControl.requestActivation()
        wait(50)
        compare(window.visibility, Window.Maximized)
        window.showMinimized()
        tryCompare(window, "visibility", Window.Minimized)
        TestControl.requestActivation()
        tryVerify(() => window.visible && window.visibility !== Window.Minimized)
    }

    function test_toolTipsShowTheirTextAsWritten() {
        const window = createTemporaryObject(mainWindow, testCase)
        const tip = createTemporaryObject(sharedTip, window.contentItem).tip
        tip.text = "<b>Ada</b> &amp; <i>Grace</i>"
        compare(tip.contentItem.textFormat, Text.PlainText)
        compare(tip.contentItem.text, "<b>Ada</b> &amp; <i>Grace</i>")
    }

    function test_toolTipsNameTheDesktopsKeys() {
        const window = createTemporaryObject(mainWindow, testCase)
        const newMeeting = findChild(window.contentItem, "newMeetingButton")
        verify(newMeeting)
        compare(newMeeting.ToolTip.text, "Create a meeting note (Ctrl+N). Recording starts only when you choose Record.")
        const recovery = findChild(window.contentItem, "recordingRecoveryTool")
        verify(recovery)
        compare(recovery.help, "Saved recordings and unfinished work (Ctrl+Shift+R)")
    }

    function test_closingTheWindowGoesToTheQuitPath() {
        const window = createTemporaryObject(mainWindow, testCase)
        const quits = TestControl.count("quit")
        window.close()
        compare(TestControl.count("quit"), quits + 1)
        verify(window.visible)
    }
}
