import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// A passage repaired as a person does it: "Repair words" on a transcript passage opens the sheet
// over the window, a retry recognises the passage again, and the accepted correction replaces
// the passage's words; a passage report is saved on the meeting and said.
TestCase {
    id: testCase
    name: "PassageRepairView"
    when: windowShown
    visible: true
    width: 1200
    height: 860

    Component {
        id: page
        Item {
            anchors.fill: parent
            property alias pane: pane
            MeetingDetailPane {
                id: pane
                anchors.fill: parent
            }
            PassageRepairView {}
        }
    }

    function showReadyMeeting() {
        const id = DetailTestControl.meeting("ready")
        App.library.openMeeting(id)
        const shown = createTemporaryObject(page, testCase)
        shown.pane.meetingID = id
        tryCompare(App.meetingDetail, "exists", true)
        const list = findChild(shown.pane, "passageList")
        tryCompare(list, "count", 5)
        tryVerify(() => list.itemAtIndex(2) !== null)
        return { "shown": shown, "list": list, "id": id }
    }

    // The row's "Repair words", once the row is laid out.
    function repairButton(list, index) {
        list.positionViewAtIndex(index, ListView.Beginning)
        tryVerify(() => list.itemAtIndex(index) !== null && findChild(list.itemAtIndex(index), "repairButton") !== null)
        const button = findChild(list.itemAtIndex(index), "repairButton")
        tryVerify(() => button.visible && button.enabled)
        waitForRendering(testCase)
        return button
    }

    function cleanup() {
        DetailTestControl.endWork()
    }

    function test_aPassageIsRecognisedAgainAndItsCorrectionAccepted() {
        const meeting = showReadyMeeting()
        mouseClick(repairButton(meeting.list, 2))
        tryVerify(() => App.passageRepair.open)
        // The window's stand-in for sheets without a view stays away from this one.
        compare(App.library.sheet, "")
        const sheet = findChild(Overlay.overlay, "passageRepair")
        verify(sheet)
        tryCompare(findChild(sheet, "originalText"), "text", "We ship on Friday.")
        compare(findChild(sheet, "rangeStart").text, App.passageRepair.rangeStart)
        verify(findChild(sheet, "repairPlay").enabled)
        verify(!findChild(sheet, "candidateText").visible)

        const retry = findChild(sheet, "repairRetry")
        compare(retry.text, "Retry this passage")
        mouseClick(retry)
        tryVerify(() => {
            TestControl.settle()
            return App.passageRepair.candidate !== ""
        })
        tryVerify(() => findChild(sheet, "candidateText").visible)
        compare(findChild(sheet, "candidateText").text, "We agreed to ship.")
        compare(findChild(sheet, "replacementText").text, "We agreed to ship.")
        compare(findChild(sheet, "repairError").visible, false)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("passage-repair"))

        const accept = findChild(sheet, "acceptCorrection")
        verify(accept.enabled)
        mouseClick(accept)
        TestControl.settle()
        tryVerify(() => !App.passageRepair.open)
        tryVerify(() => {
            TestControl.settle()
            const row = meeting.list.itemAtIndex(2)
            return row && findChild(row, "passageText").text === "We agreed to ship."
        })
    }

    function test_donePutsTheSheetAwayWithoutStoringAnything() {
        const meeting = showReadyMeeting()
        mouseClick(repairButton(meeting.list, 1))
        tryVerify(() => App.passageRepair.open)
        const sheet = findChild(Overlay.overlay, "passageRepair")
        App.passageRepair.accepted = "Something else entirely."
        mouseClick(findChild(sheet, "repairDone"))
        tryVerify(() => !App.passageRepair.open)
        TestControl.settle()
        compare(findChild(meeting.list.itemAtIndex(1), "passageText").text, "The budget is tight this quarter.")
    }

    function test_aReportedPassageIsSavedAndOfferedAsFeedback() {
        const meeting = showReadyMeeting()
        const before = DetailTestControl.count("issues")
        const alerts = DetailTestControl.count("alerts")
        App.meetingDetail.report(0, DetailTestControl.passageID(meeting.id, 2))
        TestControl.settle()
        compare(DetailTestControl.count("issues"), before + 1)
        // The feedback window takes the passage as its report; no alert stands in for it.
        verify(App.feedback.hasPassage)
        compare(DetailTestControl.count("alerts"), alerts)
    }
}
