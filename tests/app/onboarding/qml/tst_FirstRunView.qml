import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The main window before the first run is over, as a new person meets it: the welcome screen
// instead of the library, a demo that fails and says why, the setup flow and its way back, and
// each way into the library (finishing setup, skipping, the demo meeting).
TestCase {
    id: testCase
    name: "FirstRunView"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    Component {
        id: content
        ContentView { anchors.fill: parent }
    }

    function showFirstRun() {
        TestControl.setDemoAudioLost(false)
        TestControl.restartOnboarding()
        const view = createTemporaryObject(content, testCase)
        verify(view)
        tryVerify(() => findChild(view, "welcomeDemo") !== null)
        compare(findChild(view, "sidebar").visible, false)
        waitForRendering(view)
        return view
    }

    function clickNamed(view, name) {
        const item = findChild(view, name)
        verify(item, name)
        verify(item.visible, name + " is shown")
        mouseClick(item)
        TestControl.settle()
    }

    function test_aFailedDemoStaysOnTheWelcomeScreenAndSaysWhy() {
        const view = showFirstRun()
        grabImage(view).save(TestControl.artifactPath("first-run-welcome"))
        TestControl.setDemoAudioLost(true)
        clickNamed(view, "welcomeDemo")
        const error = findChild(view, "welcomeDemoError")
        tryCompare(error, "text", "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo.")
        verify(error.visible)
        verify(App.onboarding.shown)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("first-run-demo-failed"))
        // Trying again clears the sentence first; with the recording back the demo opens.
        TestControl.setDemoAudioLost(false)
        keyClick(Qt.Key_Return)
        TestControl.settle()
        compare(App.onboarding.demoError, "")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        compare(App.library.destination, "meeting")
        const demo = App.library.selectedMeetingID
        verify(demo !== "")
        // The first run shown again reopens the same demo meeting instead of a second one.
        TestControl.restartOnboarding()
        tryVerify(() => findChild(view, "welcomeDemo") !== null)
        App.library.showHome()
        clickNamed(view, "welcomeDemo")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        compare(App.library.selectedMeetingID, demo)
        compare(App.library.destination, "meeting")
    }

    // A keyboard user starts on the demo, Tab walks the three ways on in order, and Space
    // presses the focused one.
    function test_theKeyboardStartsOnTheDemoAndWalksTheWaysOn() {
        const view = showFirstRun()
        tryVerify(() => findChild(view, "welcomeDemo").activeFocus, 5000, "the demo has the keyboard focus")
        keyClick(Qt.Key_Tab)
        verify(findChild(view, "welcomeSetUp").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(findChild(view, "welcomeSkip").activeFocus)
        keyClick(Qt.Key_Space)
        TestControl.settle()
        tryCompare(findChild(view, "sidebar"), "visible", true)
        verify(!App.onboarding.shown)
    }

    function test_theSetupFlowGoesBackToTheWelcomeScreenAndFinishesIntoTheLibrary() {
        const view = showFirstRun()
        clickNamed(view, "welcomeSetUp")
        tryCompare(findChild(view, "setupStepCounter"), "text", "Step 1 of 4")
        compare(findChild(view, "setupStepTitle").text, "Let Nolt hear your side of the call")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("first-run-setup"))
        clickNamed(view, "setupBack")
        tryVerify(() => findChild(view, "welcomeDemo") !== null)
        clickNamed(view, "welcomeSetUp")
        for (const counter of ["Step 2 of 4", "Step 3 of 4", "Step 4 of 4"]) {
            clickNamed(view, "setupNext")
            tryCompare(findChild(view, "setupStepCounter"), "text", counter)
        }
        compare(findChild(view, "setupSkip").visible, false)
        compare(findChild(view, "setupNext").text, "Finish for now")
        clickNamed(view, "setupNext")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        verify(!App.onboarding.shown)
    }

    // "Finish" refuses a private AI setup whose download failed, saying so on the flow's message
    // line, and finishes once the setup is ready.
    function test_finishRefusesAFailedPrivateSetupWithASentence() {
        const view = showFirstRun()
        clickNamed(view, "welcomeSetUp")
        for (const counter of ["Step 2 of 4", "Step 3 of 4", "Step 4 of 4"]) {
            clickNamed(view, "setupNext")
            tryCompare(findChild(view, "setupStepCounter"), "text", counter)
        }
        TestControl.endPrivateSetup(true)
        clickNamed(view, "setupNext")
        verify(App.onboarding.shown, "the first run goes on")
        compare(findChild(view, "setupStepCounter").text, "Step 4 of 4")
        compare(App.onboarding.flow.message,
                "Private AI isn't set up: its download failed. Choose Try again, or choose another way for the notes.")
        verify(App.onboarding.flow.messageIsError)
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("first-run-private-setup-failed"))

        TestControl.endPrivateSetup(false)
        clickNamed(view, "setupNext")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        verify(!App.onboarding.shown)
        compare(App.onboarding.flow.message, "")
    }

    // "Decide AI later" always lets the person go on, even after a failed private AI setup, by a
    // click, or by Space or Return while it has the keyboard focus.
    function test_decideAILaterGoesOnAfterAFailedPrivateSetup_data() {
        return [{tag: "click", key: 0}, {tag: "Space", key: Qt.Key_Space}, {tag: "Return", key: Qt.Key_Return}]
    }

    function test_decideAILaterGoesOnAfterAFailedPrivateSetup(data) {
        const view = showFirstRun()
        clickNamed(view, "welcomeSetUp")
        for (const counter of ["Step 2 of 4", "Step 3 of 4", "Step 4 of 4"]) {
            clickNamed(view, "setupNext")
            tryCompare(findChild(view, "setupStepCounter"), "text", counter)
        }
        TestControl.endPrivateSetup(true)
        const later = findChild(view, "setupDecideLater")
        verify(later.visible)
        if (data.key === 0) {
            mouseClick(later)
        } else {
            later.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
        }
        TestControl.settle()
        tryCompare(findChild(view, "sidebar"), "visible", true)
        verify(!App.onboarding.shown)
        compare(App.onboarding.flow.message, "")
        TestControl.endPrivateSetup(false)
    }

    function test_skippingShowsTheLibrary() {
        const view = showFirstRun()
        clickNamed(view, "welcomeSkip")
        tryCompare(findChild(view, "sidebar"), "visible", true)
        verify(!App.onboarding.shown)
    }
}
