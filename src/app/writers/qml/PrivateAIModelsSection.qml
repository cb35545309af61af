// The Storage tab's "Private AI models" section: each downloaded note-writing model with its
// size on disk, "In use" beside the one that writes the notes and "Delete…", which asks first;
// the empty list's pointer to the private AI setup, a failed deletion's sentence, and where
// the models are kept with "Show in File Manager". The models are listed again each time the
// section comes on screen.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property PrivateAIModelsFacade models: null

    spacing: 8

    // Every tab is made with the hidden window, so being made is not being shown.
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
    onOnScreenChanged: if (section.onScreen && section.models) section.models.refresh()
    Component.onCompleted: if (section.onScreen && section.models) section.models.refresh()

    SettingsHeading { text: (section.models?.title ?? "") }
    SettingsCaption {
        textFormat: Text.PlainText
        visible: (section.models?.rows.length ?? 0) === 0
        text: (section.models?.emptyText ?? "")
    }
    Repeater {
        model: (section.models?.rows ?? [])
        delegate: RowLayout {
            id: row
            required property privateModelRowValue modelData
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: row.modelData.name }
                SettingsCaption { textFormat: Text.PlainText; text: row.modelData.size }
            }
            SettingsCaption {
                textFormat: Text.PlainText
                visible: row.modelData.inUse
                text: (section.models?.inUseText ?? "")
                Layout.fillWidth: false
            }
            Button {
                text: (section.models?.deleteRowTitle ?? "")
                palette.buttonText: "#b3261e"
                Accessible.name: text + " " + row.modelData.name
                onClicked: section.models.askToDelete(row.modelData.id)
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: (section.models?.error ?? "")
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c25e00"
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SettingsCaption { textFormat: Text.PlainText; text: (section.models?.footer ?? "") }
        // A link in looks, a button to the keyboard.
        Button {
            id: reveal
            text: (section.models?.revealTitle ?? "")
            flat: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            contentItem: Label {
                textFormat: Text.PlainText
                text: reveal.text
                color: "#1a5fd0"
                font.underline: reveal.hovered || reveal.visualFocus
            }
            background: null
            onClicked: section.models.revealFolder()
        }
    }

    Sheet {
        id: confirmation
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: confirmation.fittedWidth(440)
        title: (section.models?.deleteTitle ?? "")
        closePolicy: Popup.CloseOnEscape
        // Closed any way but by deleting: nothing is deleted.
        onClosed: if (section.models && section.models.confirming) section.models.dismissDelete()

        Connections {
            target: section.models
            function onChanged() {
                if (section.models.confirming && !confirmation.visible) confirmation.open()
                if (!section.models.confirming && confirmation.visible) confirmation.close()
            }
        }

        Label {
            textFormat: Text.PlainText
            width: confirmation.availableWidth
            text: (section.models?.deleteMessage ?? "")
            wrapMode: Text.WordWrap
        }

        footer: DialogButtonBox {
            standardButtons: Dialog.Cancel
            Button {
                text: (section.models?.deleteButton ?? "")
                palette.buttonText: "#b3261e"
                Accessible.name: text
                onClicked: section.models.confirmDelete()
            }
            onRejected: confirmation.close()
        }
    }
}
