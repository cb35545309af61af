// The Devices tab: the paired recorders and how their recordings reach this computer
// (RecorderDevicesView, with the encrypted cloud handoff's RecorderCloudSection).
import QtQuick
import QtQuick.Controls
import Nolt

Pane {
    id: tab

    padding: 20

    RecorderDevicesView {
        width: tab.availableWidth

        RecorderCloudSection {}
    }
}
