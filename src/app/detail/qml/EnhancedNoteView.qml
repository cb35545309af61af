// A stand-in for the enhanced note view of the main window's engineer: the meeting's AI notes
// as plain text, never interpreted as markup. Theirs replaces this file.
import QtQuick
import QtQuick.Controls
import Nolt

ScrollView {
    id: view
    property string meetingID: ""

    objectName: "enhancedNoteView"
    Label {
        objectName: "enhancedNoteText"
        width: view.availableWidth
        text: App.meetingDetail.enhancedNotes
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
}
