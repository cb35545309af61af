import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

TestCase {
    id: testCase
    name: "AttachmentDetails"
    when: windowShown
    visible: true
    width: 1200
    height: 820

    Component {
        id: page
        Item {
            anchors.fill: parent
            property alias pane: pane
            MeetingDetailPane {
                id: pane
                anchors.fill: parent
            }
            AttachmentDetailsSheet {}
        }
    }

    function grab(name) {
        waitForRendering(testCase)
        grabImage(testCase).save(TestControl.artifactPath(name))
    }

    // Many materials scroll within the box, which leaves the note its room.
    function test_manyMaterialsScrollWithinTheBox() {
        const shown = createTemporaryObject(page, testCase)
        shown.pane.meetingID = DetailTestControl.meeting("manyMaterials")
        tryCompare(App.meetingDetail, "exists", true)
        const box = findChild(shown, "materialsBox")
        tryVerify(() => box.visible)
        waitForRendering(testCase)
        const list = findChild(box, "materialsList")
        verify(list)
        compare(list.height, 120)
        verify(list.contentHeight > list.height)
        verify(box.height < 160)
    }

    function test_materialsShowThumbnailsAndTheirDetailsAreEdited() {
        const id = DetailTestControl.meeting("materials")
        const shown = createTemporaryObject(page, testCase)
        shown.pane.meetingID = id
        tryCompare(App.meetingDetail, "exists", true)
        const box = findChild(shown, "materialsBox")
        tryVerify(() => box.visible)

        // The image gets its thumbnail once the cache made it; the PDF keeps its symbol.
        tryVerify(() => {
            TestControl.settle()
            const image = findChild(box, "thumbnailImage")
            return image && image.visible && image.status === Image.Ready
        }, 10000)
        grab("detail-materials")

        // Details opens the editor over the window.
        const details = findChild(box, "materialDetails")
        mouseClick(details)
        tryVerify(() => App.attachmentDetails.open)
        const editor = findChild(Overlay.overlay, "attachmentDetails")
        verify(editor)
        // The window's stand-in for sheets without a view stays away from this one.
        compare(App.library.sheet, "")
        compare(App.attachmentDetails.displayName, "Whiteboard.png")
        compare(App.attachmentDetails.caption, "The plan after the break")
        compare(App.attachmentDetails.parts, ["No audio link", "Microphone · part 1"])
        verify(!App.attachmentDetails.showsTime)

        // A time that does not read is refused with its message.
        App.attachmentDetails.partIndex = 1
        verify(App.attachmentDetails.showsTime)
        // A screen reader names each field as the editor labels it.
        waitForRendering(testCase)
        const names = { "captionField": "Caption", "partPicker": "Recording part", "timeField": "Time in this part" }
        for (const field in names) {
            const item = findChild(editor, field)
            verify(item, field)
            compare(TestControl.accessibleName(item), names[field], field)
            verify(TestControl.accessibleInTree(item), field)
        }
        App.attachmentDetails.time = "1:60"
        waitForRendering(testCase)
        mouseClick(findChild(editor, "saveButton"))
        compare(App.attachmentDetails.error, "Enter a nonnegative number of seconds or a time such as 01:25.5.")
        verify(App.attachmentDetails.open)
        grab("material-details-refused")

        // A good moment and caption are saved and the sheet closes.
        App.attachmentDetails.time = "01:25.5"
        App.attachmentDetails.caption = "  Final plan  "
        mouseClick(findChild(editor, "saveButton"))
        tryVerify(() => !App.attachmentDetails.open)
        compare(DetailTestControl.caption(id), "Final plan")
        tryVerify(() => {
            const listen = findChild(box, "listenButton")
            return listen && listen.visible && listen.text.indexOf("Listen at 01:25") >= 0
        })
        grab("detail-materials-linked")

        // A long caption shows in at most two lines in the row.
        mouseClick(details)
        tryVerify(() => App.attachmentDetails.open)
        App.attachmentDetails.caption = "First line\nSecond line\nThird line\nFourth line"
        mouseClick(findChild(editor, "saveButton"))
        tryVerify(() => !App.attachmentDetails.open)
        const caption = findChild(box, "materialCaption")
        verify(caption)
        tryCompare(caption, "text", "First line\nSecond line\nThird line\nFourth line")
        waitForRendering(testCase)
        compare(caption.lineCount, 2)
        verify(caption.truncated)
    }
}
