import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The recording setup sheet as a new person meets it: after skipping the first run, New Meeting
// and Start recording open the sheet at the audio check, the check runs its countdown and shows
// its cards, and the sheet's Start recording starts the waiting recording.
TestCase {
    id: testCase
    name: "RecordingSetupSheet"
    when: windowShown
    visible: true
    width: 1180
    height: 860

    Component {
        id: content
        ContentView { anchors.fill: parent }
    }

    function clickNamed(root, name) {
        const item = findChild(root, name)
        verify(item, name)
        verify(item.visible, name + " is shown")
        mouseClick(item)
        TestControl.settle()
    }

    function grab(view, name) {
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath(name))
    }

    function test_startingWithoutASetupOpensTheSheetWhoseStartRecords() {
        TestControl.restartOnboarding()
        const view = createTemporaryObject(content, testCase)
        verify(view)
        tryVerify(() => findChild(view, "welcomeSkip") !== null)
        clickNamed(view, "welcomeSkip")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        clickNamed(view, "newMeetingButton")
        tryVerify(() => findChild(view, "primaryButton") !== null && findChild(view, "primaryButton").visible)
        compare(findChild(view, "primaryButton").Accessible.name, "Start recording")
        App.meetingDetail.performPrimary()
        TestControl.settle()
        tryCompare(App.onboarding.sheet, "open", true)
        const sheet = findChild(Overlay.overlay, "recordingSetupSheet") || findChild(view, "recordingSetupSheet")
        verify(sheet)
        tryVerify(() => sheet.opened)
        const flow = App.onboarding.sheet.flow
        compare(flow.step, "audioCheck")
        compare(flow.counter, "Step 3 of 4")
        compare(flow.headerTitle, "Check that both sides are saved")
        compare(flow.checkRunButton, "Start " + TestControl.audioCheckSeconds + "-second check")
        grab(testCase, "recording-setup-check")

        flow.runCheck()
        TestControl.settle()
        tryVerify(() => flow.checkCountdown !== "")
        compare(flow.checkCountdown,
                "Listening… " + TestControl.audioCheckSeconds + " seconds left. Keep talking and keep the sound playing.")
        grab(testCase, "recording-setup-listening")
        // The test capture starts and stops on worker threads, in real time.
        tryVerify(() => {
            TestControl.advance(1)
            TestControl.settle()
            return flow.checkRunButton !== ""
        }, 20000)
        compare(flow.checkRunButton, "Run the check again")
        compare(flow.checkCards.length, 2)
        grab(testCase, "recording-setup-result")

        flow.press(0)  // Continue
        compare(flow.step, "transcription")
        const buttons = flow.buttons
        compare(buttons.length, 2)
        compare(buttons[1].label, "Start recording")
        compare(flow.transcriptionLine,
                "Transcription uses the on-device recognizer on this computer. Change it anytime in Settings → AI & cost.")
        grab(testCase, "recording-setup-transcription")
        flow.press(buttons[1].action)
        TestControl.settle()
        tryCompare(App.onboarding.sheet, "open", false)
        tryVerify(() => {
            TestControl.settle()
            return findChild(view, "primaryButton").Accessible.name === "Stop recording"
        }, 20000)
    }
}
