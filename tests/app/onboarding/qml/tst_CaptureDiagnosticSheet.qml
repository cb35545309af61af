import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The audio check sheet of the recording setup page on a laptop's 1024x700 screen: it fits with
// its "Done" in sight, starts the check, counts down with "Stop early", shows a row for each
// track (with nothing to play when no test track was saved), copies the technical details, opens the sound
// settings, says when they cannot be opened, and keeps the result when closed.
TestCase {
    id: testCase
    name: "CaptureDiagnosticSheet"
    when: windowShown
    visible: true
    width: 1024
    height: 700

    Component {
        id: made
        CaptureDiagnosticSheet {}
    }

    function named(root, name) {
        const item = findChild(root, name)
        verify(item, name)
        return item
    }

    // Tabbed to and pressed with the space bar, as a person at the keyboard does.
    function pressByKeyboard(button) {
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.activeFocus)
        keyClick(Qt.Key_Space)
        TestControl.settle()
    }

    // The first shown button whose accessible name is `name`.
    function findChildNamed(root, name) {
        for (let index = 0; index < root.children.length; ++index) {
            const child = root.children[index]
            if (child.visible && child instanceof Button && child.Accessible.name === name) return child
            const found = findChildNamed(child, name)
            if (found) return found
        }
        return null
    }

    function grab(name) {
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath(name))
    }

    // Wholly inside the window.
    function verifyInWindow(item, what) {
        const at = item.mapToItem(testCase, 0, 0)
        verify(at.x >= 0 && at.y >= 0, what + " starts inside the window")
        verify(at.x + item.width <= testCase.width && at.y + item.height <= testCase.height, what + " ends inside the window")
    }

    function openedSheet() {
        const page = App.settings.recordingSetup
        page.openCheck()
        const sheet = createTemporaryObject(made, testCase, {check: page.audioCheck})
        verify(sheet)
        sheet.open()
        tryVerify(() => sheet.opened)
        return sheet
    }

    function runToResult(check) {
        // The test capture starts and stops on worker threads, in real time.
        tryVerify(() => {
            TestControl.advance(1)
            TestControl.settle()
            return check.screen === "result"
        }, 20000, "the check ends with a result")
    }

    function cleanup() {
        // Leaving the page throws its check away.
        App.settings.recordingSetup.closeCheck()
        App.settings.recordingSetup.show()
        App.settings.recordingSetup.close()
        TestControl.failSoundSettings(false)
        TestControl.settle()
    }

    function test_theCheckRunsAndShowsEachTrack() {
        const sheet = openedSheet()
        const check = sheet.check
        compare(check.screen, "notRun")
        compare(check.title, "Check both audio tracks")
        compare(check.startButton, "Start audio check")
        verify(named(sheet.contentItem.parent, "audioCheckInstructions").visible)
        verify(sheet.width <= testCase.width - 20 && sheet.height <= testCase.height - 20)
        verifyInWindow(sheet.contentItem.parent, "the sheet")
        verifyInWindow(named(sheet.header, "audioCheckDone"), "Done")
        grab("audio-check-not-run")

        mouseClick(named(sheet.contentItem, "audioCheckStart"))
        TestControl.settle()
        tryVerify(() => check.countdown !== "")
        verify(check.countdown.startsWith("Recording test… "), check.countdown)
        verify(check.countdown.endsWith("s left"), check.countdown)
        verify(named(sheet.contentItem, "audioCheckStopEarly").visible)
        verify(!named(sheet.contentItem, "audioCheckStart").visible)
        verify(!named(sheet.contentItem, "audioCheckInstructions").visible)
        grab("audio-check-running")

        runToResult(check)
        compare(check.startButton, "Run check again")
        compare(check.tracks.length, 2)
        compare(check.tracks[0].title, "Microphone")
        compare(check.tracks[1].title, "System audio")
        verify(named(sheet.contentItem, "audioCheckReport").visible)
        for (const source of ["microphone", "system"]) {
            const status = named(sheet.contentItem, "audioCheckStatus_" + source)
            verify(status.visible && status.text !== "", source)
        }
        verifyInWindow(named(sheet.header, "audioCheckDone"), "Done after the result")
        grab("audio-check-result")

        // The test app's sound server sends no buffers: no track was saved, so none offers a
        // recording to play, and each offers its sound settings page.
        for (const source of ["microphone", "system"]) {
            verify(!named(sheet.contentItem, "audioCheckPlay_" + source).visible, source + " has nothing to play")
        }
        compare(check.tracks[0].settingsLabel, "Open sound input settings")
        compare(check.tracks[1].settingsLabel, "Open sound output settings")
        compare(check.summary, "Follow the steps below, then run the check again")

        // The technical details go to the clipboard.
        pressByKeyboard(named(sheet.contentItem, "audioCheckCopy"))
        compare(check.copyButton, "Technical details copied")
        const details = TestControl.copiedText().split("\n")
        compare(details[0], "Nolt audio check")
        verify(details[5].startsWith("microphone: "), details[5])
        verify(details[6].startsWith("system: "), details[6])
        compare(details[details.length - 1], "Stream error: none")

        // Done keeps the result for the page's rules.
        mouseClick(named(sheet.header, "audioCheckDone"))
        TestControl.settle()
        tryVerify(() => !sheet.visible)
        compare(check.screen, "result")
    }

    function test_aNewRunCountsTheDetailsAsNotCopied() {
        const sheet = openedSheet()
        const check = sheet.check
        check.start()
        TestControl.settle()
        check.stopEarly()
        runToResult(check)
        check.copyTechnicalDetails()
        compare(check.copyButton, "Technical details copied")
        check.start()
        TestControl.settle()
        runToResult(check)
        compare(check.copyButton, "Copy technical details")
    }

    function test_theSettingsButtonsOpenTheSoundSettingsOrSaySo() {
        const sheet = openedSheet()
        const check = sheet.check
        check.start()
        TestControl.settle()
        runToResult(check)
        const inputs = TestControl.count("inputSettings")
        const outputs = TestControl.count("outputSettings")
        for (const label of ["Open sound input settings", "Open sound output settings"]) {
            const button = findChildNamed(sheet.contentItem, label)
            verify(button, label)
            pressByKeyboard(button)
        }
        TestControl.settle()
        compare(TestControl.count("inputSettings"), inputs + 1)
        compare(TestControl.count("outputSettings"), outputs + 1)
        verify(!check.settingsError)

        TestControl.failSoundSettings(true)
        check.openSettings("ScreenCapture")
        TestControl.settle()
        verify(check.settingsError)
        const alert = findChild(sheet, "audioCheckSettingsError")
        verify(alert)
        tryVerify(() => alert.opened)
        compare(alert.title, "Could not open the sound settings")
        grab("audio-check-settings-error")
        alert.accept()
        TestControl.settle()
        verify(!check.settingsError)
    }
}
