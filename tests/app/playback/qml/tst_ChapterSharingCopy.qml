import QtQuick
import QtQuick.Controls
import QtTest
import Nolt
import NoltTest

// A chapter's sharing copy as a person reviews it: its photo waits behind a progress indicator
// until it is decoded, and its texts can be selected to copy.
TestCase {
    id: testCase
    name: "ChapterSharingCopy"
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
            StoryChaptersView {}
        }
    }
    Component {
        id: previewComponent
        ChapterPhotoPreview { width: 300 }
    }

    function settled(check) {
        return function() {
            TestControl.settle()
            return check()
        }
    }

    function selectedByDoubleClick(item) {
        mouseDoubleClickSequence(item, 5, item.height / 2)
        return item.selectedText
    }

    function test_theSharingCopyShowsItsPhotoOnceDecodedAndItsTextsSelect() {
        const id = DetailTestControl.meeting("materials")
        const shown = createTemporaryObject(page, testCase)
        shown.pane.meetingID = id
        tryCompare(App.meetingDetail, "exists", true)
        App.meetingDetail.secondary("storyChapters")
        tryVerify(settled(() => App.storyChapters.open))
        App.storyChapters.newChapter()
        App.storyChapters.setTitle("After the break")
        App.storyChapters.setBody("Whiteboard notes from the planning session.")
        tryVerify(settled(() => App.storyChapters.photos.length === 1))
        App.storyChapters.choosePhoto(App.storyChapters.photos[0].id, true)
        App.storyChapters.preview()
        tryVerify(settled(() => App.storyChapters.face === "sharingCopy"), 20000, App.storyChapters.editorError)

        const sheet = Overlay.overlay
        const preview = findChild(sheet, "chapterPhotoPreview")
        verify(preview, "the photo has its preview")
        tryVerify(() => preview.loaded, 10000)
        verify(!findChild(preview, "chapterPhotoLoading").visible)
        verify(findChild(preview, "chapterPhoto").visible)
        verify(preview.height <= 220, preview.height)

        const body = findChild(sheet, "copyBody")
        compare(body.text, "Whiteboard notes from the planning session.")
        compare(selectedByDoubleClick(body), "Whiteboard")
        const caption = findChild(sheet, "copyPhotoCaption")
        compare(caption.text, "The plan after the break")
        compare(selectedByDoubleClick(caption), "The")
        compare(TestControl.accessibleName(caption), "The plan after the break")
        App.storyChapters.closeEditor()
        App.storyChapters.close()
        TestControl.settle()
    }

    function test_aPhotoThatCannotBeDecodedKeepsItsProgressIndicator_data() {
        return [
            { tag: "not an image", source: "data:image/jpeg;base64,bm90IGEgcGhvdG8=", loads: false },
            { tag: "a photo", source: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAADCAIAAAA2iEnWAAAAEElEQVR4nGP4z8AARAwoFABE0AX7pM/egAAAAABJRU5ErkJggg==", loads: true },
        ]
    }

    function test_aPhotoThatCannotBeDecodedKeepsItsProgressIndicator(data) {
        const preview = createTemporaryObject(previewComponent, testCase, { "source": data.source, "name": "Photo 1" })
        verify(preview)
        const photo = findChild(preview, "chapterPhoto")
        const loading = findChild(preview, "chapterPhotoLoading")
        tryVerify(() => photo.status === Image.Ready || photo.status === Image.Error, 10000)
        compare(preview.loaded, data.loads)
        compare(loading.visible, !data.loads)
        compare(photo.visible, data.loads)
        if (data.loads)
            verify(preview.height > 0 && preview.height <= 220, preview.height)
        else
            compare(preview.height, 100)
    }
}
