import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtTest
import Nolt
import NoltTest

// The live speaker guesses beside their switch in the live transcript panel of a recording, live
// and paused, at the window widths a person has (the narrowest the window allows included), with
// the transcript column as wide as the split gives it and squeezed to its narrowest: what the
// row shows ("≤4 voices · beta", the spinner, "Paused") is drawn clear of every other control.
TestCase {
    id: testCase
    name: "LiveSpeakerControlsLayout"
    when: windowShown
    visible: true

    Component {
        id: mainWindow
        Main {}
    }

    property var window: null
    readonly property var widths: [980, 1024, 1280, 1440, 1920]

    function dismissAlerts() {
        for (let i = 0; i < 5; ++i) {
            TestControl.settle()
            if (!App.prompts.active) return
            App.prompts.dismiss()
        }
    }

    function cleanup() {
        if (App.meetingDetail.live && App.meetingDetail.live.speakers) App.meetingDetail.live.speakers.setEnabled(false)
        DetailTestControl.endWork()
        // The discarded recording says so: that alert is not what is laid out here.
        for (let i = 0; i < 5 && App.prompts.active; ++i) {
            App.prompts.dismiss()
            TestControl.settle()
        }
    }

    function shownItems(item, out) {
        if (!item || !item.visible || item.opacity === 0) return out
        out.push(item)
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) shownItems(children[i], out)
        return out
    }
    function isControl(item) {
        return item instanceof T.AbstractButton || item instanceof Text || item instanceof TextEdit
            || item instanceof TextInput || item instanceof T.ComboBox || item instanceof T.BusyIndicator
    }
    function holds(outer, inner) {
        for (let at = inner; at; at = at.parent) {
            if (at === outer) return true
        }
        return false
    }
    // Where the item draws in the window: a text that does not fit its box is drawn past it.
    function area(item) {
        const at = item.mapToItem(window.contentItem, 0, 0)
        const text = item instanceof Text || item instanceof TextEdit
        const width = text ? Math.max(item.width, item.contentWidth) : item.width
        const height = text ? Math.max(item.height, item.contentHeight) : item.height
        return { "left": at.x, "top": at.y, "right": at.x + width, "bottom": at.y + height }
    }
    function describe(item) {
        const a = area(item)
        return (item.text !== undefined ? "\"" + item.text + "\"" : String(item)) + " at " + Math.round(a.left) + ","
            + Math.round(a.top) + "-" + Math.round(a.right) + "," + Math.round(a.bottom)
    }
    // Fails naming the first shown control that `item` is drawn over, or that is drawn over it.
    function verifyClear(item, what) {
        verify(item && item.visible && item.width > 0, what + " is shown")
        const mine = area(item)
        for (const other of shownItems(window.contentItem, [])) {
            if (!isControl(other) || other.width <= 0 || other.height <= 0) continue
            if (holds(item, other) || holds(other, item)) continue
            const theirs = area(other)
            const across = Math.min(mine.right, theirs.right) - Math.max(mine.left, theirs.left)
            const down = Math.min(mine.bottom, theirs.bottom) - Math.max(mine.top, theirs.top)
            verify(across <= 0.5 || down <= 0.5, what + " " + describe(item) + " overlaps " + describe(other))
        }
    }

    function findIn(root, test) {
        if (!root) return null
        if (test(root)) return root
        const children = root.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findIn(children[i], test)
            if (found) return found
        }
        return null
    }
    function shownText(text) {
        return findIn(window.contentItem, (item) => item.text === text && item.visible)
    }

    function test_theGuessesStatusIsDrawnClearOfTheOtherControls_data() {
        const rows = []
        for (const width of widths) {
            rows.push({ "tag": width + " wide", "width": width, "narrowest": false })
            rows.push({ "tag": width + " wide, the transcript column at its narrowest", "width": width, "narrowest": true })
        }
        return rows
    }
    function test_theGuessesStatusIsDrawnClearOfTheOtherControls(data) {
        window = createTemporaryObject(mainWindow, testCase)
        window.width = data.width
        window.height = 800
        tryVerify(() => window.width === data.width && window.height === 800)
        App.library.openMeeting(DetailTestControl.meeting("recording"))
        TestControl.settle()
        tryVerify(() => findChild(window.contentItem, "liveTranscriptPanel") !== null)
        const panel = findChild(window.contentItem, "liveTranscriptPanel")
        dismissAlerts()
        if (data.narrowest) {
            // The split's divider dragged towards the transcript until its column stops it.
            const working = findChild(window.contentItem, "workingArea")
            findChild(working, "notesWorkspace").parent.SplitView.preferredWidth = working.width - 300
            tryVerify(() => panel.width <= 300)
            verify(area(panel).right <= window.contentItem.width, "the transcript column ends at " + area(panel).right)
        }
        const speakers = App.meetingDetail.live.speakers
        speakers.setEnabled(true)
        tryVerify(() => { TestControl.settle(); return speakers.compactText === "≤4 voices · beta" }, 10000)
        waitForItemPolished(panel)
        waitForRendering(window.contentItem)
        const tag = data.width + (data.narrowest ? "-narrowest" : "")
        grabImage(window.contentItem.parent).save(TestControl.artifactPath("live-guesses-" + tag))
        verifyClear(shownText("≤4 voices · beta"), "the live guesses' status")
        verifyClear(shownText("Live speaker guesses"), "the guesses' switch")

        // As the status bar's "Pause" does.
        App.meetingDetail.pauseOrResume()
        tryVerify(() => {
            TestControl.settle()
            return speakers.paused && findChild(window.contentItem, "statusTitle").text === "Recording paused"
        }, 10000)
        waitForItemPolished(panel)
        waitForRendering(window.contentItem)
        grabImage(window.contentItem.parent).save(TestControl.artifactPath("live-guesses-paused-" + tag))
        const status = shownText("≤4 voices · beta")
        if (status) verifyClear(status, "the live guesses' status while paused")
        verifyClear(shownText("Paused"), "the guesses' pause")
        verifyClear(shownText("Live speaker guesses"), "the guesses' switch while paused")

        // Resumed, the guesses start again and their status comes back where the pause was.
        App.meetingDetail.pauseOrResume()
        tryVerify(() => { TestControl.settle(); return speakers.compactText === "≤4 voices · beta" }, 10000)
        waitForItemPolished(panel)
        waitForRendering(window.contentItem)
        verifyClear(shownText("≤4 voices · beta"), "the live guesses' status after the pause")
    }
}
