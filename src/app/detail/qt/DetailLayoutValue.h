// The detail pane's layout as its views read it: where the status bar goes, the band's cap and
// notices, the recording block, the receipt, the working area's height and the footer with the
// cost line.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "NoticeValue.h"
#include "ReceiptValue.h"

namespace nolt {

struct DetailLayoutValue {
    Q_GADGET
    QML_VALUE_TYPE(detailLayoutValue)
    Q_PROPERTY(bool statusBarOnTop MEMBER statusBarOnTop)
    Q_PROPERTY(double bandCap MEMBER bandCap)
    Q_PROPERTY(double workingMinimumHeight MEMBER workingMinimumHeight)
    Q_PROPERTY(QString storageError MEMBER storageError)
    Q_PROPERTY(QString unsaved MEMBER unsaved)
    Q_PROPERTY(QString recoveryNotice MEMBER recoveryNotice)
    Q_PROPERTY(bool showsRecordingBlock MEMBER showsRecordingBlock)
    Q_PROPERTY(QList<nolt::NoticeValue> recordingNotices MEMBER recordingNotices)
    Q_PROPERTY(bool hasRecordingDetails MEMBER hasRecordingDetails)
    Q_PROPERTY(QString recordingDetails MEMBER recordingDetails)
    Q_PROPERTY(QString fallbackDetail MEMBER fallbackDetail)
    Q_PROPERTY(QString recordingSpace MEMBER recordingSpace)
    // The recording-space warning is critical (red) rather than low (orange).
    Q_PROPERTY(bool recordingSpaceCritical MEMBER recordingSpaceCritical)
    // The title of the button that opens the place the warning names; empty when it names none.
    Q_PROPERTY(QString recordingSpaceAction MEMBER recordingSpaceAction)
    Q_PROPERTY(bool hasReceipt MEMBER hasReceipt)
    Q_PROPERTY(QString receiptKey MEMBER receiptKey)
    Q_PROPERTY(nolt::ReceiptValue receipt MEMBER receipt)
    Q_PROPERTY(QString footerSymbol MEMBER footerSymbol)
    Q_PROPERTY(QStringList footer MEMBER footer)
    Q_PROPERTY(QString costLine MEMBER costLine)
    Q_PROPERTY(QString costHelp MEMBER costHelp)
public:
    bool statusBarOnTop = false;
    double bandCap = 200;
    double workingMinimumHeight = 260;
    QString storageError;
    QString unsaved;
    QString recoveryNotice;
    bool showsRecordingBlock = false;
    QList<NoticeValue> recordingNotices;
    bool hasRecordingDetails = false;
    QString recordingDetails;
    QString fallbackDetail;
    QString recordingSpace;
    bool recordingSpaceCritical = false;
    QString recordingSpaceAction;
    bool hasReceipt = false;
    QString receiptKey;
    ReceiptValue receipt;
    QString footerSymbol;
    QStringList footer;
    QString costLine;
    QString costHelp;

    bool operator==(const DetailLayoutValue&) const = default;
};

}  // namespace nolt
