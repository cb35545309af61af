// Shows the app's current question over its window: an alert with its buttons, or the app's own
// file or folder panel. Whatever closes it without a choice (Escape, the panel's Cancel) answers the
// asking task's fallback. The desktop portal's chooser, where there is one, was asked before
// a panel question comes here. Every window that asks questions holds one host; the prompt
// face says which window shows the current question (the one the person used last), and only
// that window's host shows it.
import QtQuick
import QtQuick.Controls
import Nolt

Item {
    id: host

    // The main window's host shows the questions no other window shows.
    property bool mainWindow: false
    Window.onWindowChanged: host.addHost()
    Component.onCompleted: host.addHost()

    function addHost() {
        if (host.Window.window) App.prompts.addHost(host.Window.window, host.mainWindow)
    }
    function presents(): bool {
        return App.prompts.active && host.Window.window !== null && App.prompts.window === host.Window.window
    }

    Sheet {
        id: alert
        objectName: "promptAlert"

        parent: Overlay.overlay
        anchors.centerIn: parent
        // The message's unwrapped width would stretch the alert across the sidebar; check boxes,
        // whose titles do not wrap, may widen it a little.
        width: alert.fittedWidth(Math.min(implicitWidth, App.prompts.toggleLabels.length > 0 ? 540 : 480))
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: App.prompts.title
        visible: host.presents() && App.prompts.kind === "alert"
        onRejected: App.prompts.dismiss()

        contentItem: Column {
            spacing: 6

            Label {
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, 420)
                text: App.prompts.message
                wrapMode: Text.WordWrap
                visible: text !== ""
                bottomPadding: App.prompts.toggleLabels.length > 0 ? 6 : 0
            }
            Repeater {
                model: App.prompts.toggleLabels

                CheckBox {
                    required property string modelData
                    required property int index

                    width: Math.min(implicitWidth, 480)
                    text: modelData
                    checked: App.prompts.toggleStates[index] === true
                    AccessibleClick {}
                    onToggled: App.prompts.setToggle(index, checked)
                }
            }
        }

        // A row of its own: a reused DialogButtonBox kept the last alert's layout, which pushed
        // "Done" past the edge of a wider alert.
        footer: Item {
            implicitWidth: buttonRow.implicitWidth + 24
            implicitHeight: buttonRow.implicitHeight + 24

            Row {
                id: buttonRow
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Repeater {
                    model: App.prompts.buttonLabels

                    Button {
                        required property string modelData
                        required property int index

                        // A label's "&" is the person's text, not a mnemonic mark.
                        text: modelData.replace(/&/g, "&&")
                        Accessible.name: modelData
                        highlighted: App.prompts.buttonRoles[index] === "primary"
                        focus: highlighted
                        onClicked: App.prompts.choose(index)
                        Keys.onReturnPressed: App.prompts.choose(index)
                        Keys.onEnterPressed: App.prompts.choose(index)
                    }
                }
            }
        }
    }

    // The app's own file and folder panel (FilePanel.qml), made the first time one is asked for:
    // named here by its file only, so that a system without the module it needs still shows
    // the alerts (the prompt face says why no panel shows).
    property var panel: null

    function filePanel() {
        if (!host.panel) {
            const made = Qt.createComponent("FilePanel.qml").createObject(host, {objectName: "promptFilePanel"})
            made.chosen.connect((urls, filter) => App.prompts.chooseFiles(urls, filter))
            made.dismissed.connect(() => App.prompts.dismissPanel())
            host.panel = made
        }
        return host.panel
    }

    function present() {
        // A panel whose question was settled elsewhere (its task stopped) goes with it.
        if (host.panel && host.panel.visible) host.panel.close()
        if (!host.presents()) return
        if (App.prompts.panelToOpen() === "") return
        const panel = host.filePanel()
        panel.mode = App.prompts.kind
        panel.title = App.prompts.title
        panel.message = App.prompts.message
        panel.acceptLabel = App.prompts.buttonLabels.length > 0 ? App.prompts.buttonLabels[0] : ""
        panel.nameFilters = App.prompts.nameFilters
        panel.show(App.prompts.directory, App.prompts.kind === "saveFile" ? App.prompts.suggestedName : "")
    }

    Connections {
        target: App.prompts
        function onCurrentChanged() { host.present() }
    }
}
