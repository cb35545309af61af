import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The home screen: in a library that holds none of the person's own meetings, the setup prompt
// until a recording check passes, and the sample conversation that cannot be opened and says
// why; today's calendar meetings while a calendar is connected, and no calendar block without one.
TestCase {
    id: testCase
    name: "HomeScreen"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    Component {
        id: content
        ContentView { anchors.fill: parent }
    }

    function test_aSampleThatCannotBeOpenedSaysWhyUnderTheSetupPrompt() {
        TestControl.removeAllMeetings()
        const view = createTemporaryObject(content, testCase)
        verify(view)
        App.library.showHome()
        TestControl.settle()
        const prompt = findChild(view, "setupPrompt")
        tryCompare(prompt, "visible", true)
        compare(findChild(view, "recentSection").visible, false)
        compare(findChild(view, "upcomingSection").visible, false)
        const error = findChild(view, "homeDemoError")
        compare(error.visible, false)

        TestControl.setDemoAudioLost(true)
        waitForRendering(view)
        mouseClick(findChild(view, "exploreSample"))
        TestControl.settle()
        tryCompare(error, "text", "The demo audio is missing from this copy of Nolt. Reinstall Nolt to try the demo.")
        verify(error.visible)
        compare(App.library.destination, "home")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("home-sample-failed"))

        // The next try clears it and opens the sample, which is no meeting of the person's own.
        TestControl.setDemoAudioLost(false)
        mouseClick(findChild(view, "exploreSample"))
        TestControl.settle()
        compare(App.home.demoError, "")
        compare(App.library.destination, "meeting")
        App.library.showHome()
        TestControl.settle()
        tryCompare(prompt, "visible", true)
        compare(error.visible, false)
    }

    // The prompt asks for the recording check only until one passes: Home drops it as soon as the
    // check's result is stored, and shows it again once a failed check has cleared it.
    function test_thePassedRecordingCheckEndsTheSetupPrompt() {
        TestControl.removeAllMeetings()
        const view = createTemporaryObject(content, testCase)
        verify(view)
        App.library.showHome()
        TestControl.settle()
        const prompt = findChild(view, "setupPrompt")
        tryCompare(prompt, "visible", true)

        TestControl.storeAudioCheck(true)
        tryCompare(prompt, "visible", false)
        verify(findChild(view, "recentSection").visible)

        TestControl.storeAudioCheck(false)
        tryCompare(prompt, "visible", true)
    }

    function test_todaysMeetingsShowWhileACalendarIsConnected() {
        const view = createTemporaryObject(content, testCase)
        verify(view)
        App.library.showHome()
        TestControl.setCalendarConnected(true)
        const section = findChild(view, "upcomingSection")
        tryCompare(section, "visible", true)
        compare(App.home.upcoming.rows.rowCount(), 5)
        compare(App.home.upcoming.more, "2 more later today")
        compare(App.home.upcoming.problem, "Not updated; retrying")
        compare(App.home.upcoming.empty, "")
        waitForRendering(view)
        grabImage(view).save(TestControl.artifactPath("home-todays-meetings"))
        TestControl.setCalendarConnected(false)
        compare(section.visible, false)
    }
}
