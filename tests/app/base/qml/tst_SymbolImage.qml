import QtQuick
import QtTest
import Nolt
import NoltTest
import "qrc:/qt/qml/Nolt/Symbols.js" as Symbols

// Every symbol of the icon table draws, tinted; a name the table lacks draws nothing.
TestCase {
    id: testCase
    name: "SymbolImage"
    when: windowShown
    visible: true
    width: 560
    height: 420

    Component {
        id: sheetComponent

        Rectangle {
            property alias icons: icons

            anchors.fill: parent
            color: "white"

            Grid {
                x: 8
                y: 8
                columns: 12
                spacing: 12
                Repeater {
                    id: icons
                    model: Symbols.names()
                    SymbolImage {
                        required property string modelData
                        symbol: modelData
                        size: 32
                        color: "#64455a"
                    }
                }
            }
        }
    }

    Component {
        id: unknown
        SymbolImage { symbol: "no.such.symbol" }
    }

    function test_everySymbolOfTheTableDrawsTinted() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        const icons = sheet.icons
        verify(icons.count >= 60, "the table holds " + icons.count + " symbols")
        for (let index = 0; index < icons.count; ++index) {
            const icon = icons.itemAt(index)
            tryCompare(icon, "status", Image.Ready, 2000, icon.symbol)
            compare(icon.width, 32, icon.symbol)
            compare(icon.height, 32, icon.symbol)
        }
        waitForRendering(sheet)
        const image = grabImage(sheet)
        image.save(TestControl.artifactPath("symbol-images"))
        // "plus" crosses the middle of its square in the tint colour.
        const plus = icons.itemAt(Symbols.names().indexOf("plus"))
        const centre = plus.mapToItem(sheet, 16, 16)
        const pixel = image.pixel(centre.x, centre.y)
        fuzzyCompare(pixel.r, 0x64 / 255, 0.05)
        fuzzyCompare(pixel.g, 0x45 / 255, 0.05)
        fuzzyCompare(pixel.b, 0x5a / 255, 0.05)
    }

    function test_aNameTheTableLacksDrawsNothing() {
        const icon = createTemporaryObject(unknown, testCase)
        compare(icon.source.toString(), "")
        compare(icon.status, Image.Null)
    }
}
