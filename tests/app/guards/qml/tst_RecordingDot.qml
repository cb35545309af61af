import QtQuick
import QtTest
import Nolt

TestCase {
    name: "RecordingDot"
    when: windowShown
    visible: true
    width: 40
    height: 40

    Component {
        id: dotComponent
        RecordingDot {}
    }

    // A pause that comes part-way through a fade leaves the dot whole, not dimmed where the
    // fade stood.
    function test_aPausedDotIsSteadyAndWhole() {
        const dot = createTemporaryObject(dotComponent, this)
        tryVerify(() => dot.opacity < 0.9)
        dot.paused = true
        compare(dot.opacity, 1)
        dot.paused = false
        tryVerify(() => dot.opacity < 0.9)
    }
}
