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

    // Beside a dot that pulses, shown at the same moment: while the desktop asks for less
    // motion the dot never fades, and it pulses again once motion is back.
    function test_reduceMotionKeepsTheDotWhole_data() {
        return [
            { "tag": "reduce motion on", "reduceMotion": true },
            { "tag": "reduce motion off", "reduceMotion": false }
        ]
    }
    function test_reduceMotionKeepsTheDotWhole(data) {
        const pulsing = createTemporaryObject(dotComponent, this)
        const dot = createTemporaryObject(dotComponent, this, { "reduceMotion": data.reduceMotion })
        tryVerify(() => pulsing.opacity < 0.9)
        if (data.reduceMotion) {
            compare(dot.opacity, 1)
            tryVerify(() => pulsing.opacity > 0.95)
            tryVerify(() => pulsing.opacity < 0.9)
            compare(dot.opacity, 1)
            dot.reduceMotion = false
        }
        tryVerify(() => dot.opacity < 0.9)
        // Turned on part-way through a fade: whole at once.
        dot.reduceMotion = true
        compare(dot.opacity, 1)
    }
}
