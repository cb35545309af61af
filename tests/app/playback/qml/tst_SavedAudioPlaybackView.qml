import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// The playback bar in a narrow card: the position slider and the controls stay inside it.
TestCase {
    id: testCase
    name: "SavedAudioPlaybackView"
    when: windowShown
    visible: true
    width: 1200
    height: 820

    Component {
        id: paneComponent
        MeetingDetailPane { anchors.fill: parent }
    }
    Component {
        id: barComponent
        SavedAudioPlaybackView { y: 40 }
    }

    function contained(child, card) {
        const at = child.mapToItem(card, 0, 0)
        return at.x >= 0 && at.x + child.width <= card.width + 0.5
    }

    function test_theSliderStaysInsideItsCard_data() {
        return [{ tag: "narrow", width: 240 }, { tag: "wide", width: 520 }]
    }

    function test_theSliderStaysInsideItsCard(data) {
        const id = DetailTestControl.meeting("handedOff")
        const pane = createTemporaryObject(paneComponent, testCase, { "meetingID": id })
        tryCompare(App.meetingDetail, "exists", true)
        TestControl.settle()
        const play = findChild(pane, "playRecording")
        verify(play)
        play.clicked()
        TestControl.settle()
        tryVerify(() => App.savedAudio.meetingID === id && !App.savedAudio.loading)
        pane.visible = false
        const bar = createTemporaryObject(barComponent, testCase, { "meetingID": id, "width": data.width })
        tryVerify(() => bar.visible && bar.height > 0)
        const slider = findChild(bar, "savedAudioPosition")
        verify(slider.visible)
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath("playback-bar-" + data.tag))
        verify(contained(slider, bar), "the slider spans " + slider.mapToItem(bar, 0, 0).x + " to "
               + (slider.mapToItem(bar, 0, 0).x + slider.width) + " of " + bar.width)
        const speed = findChild(bar, "savedAudioSpeed")
        verify(contained(speed, bar), "the speed menu ends at " + (speed.mapToItem(bar, 0, 0).x + speed.width))
        App.savedAudio.stop()
    }
}
