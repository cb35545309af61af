// The photo a story chapter shares, read back by exiftool: a photo tagged with a place, a camera
// and a rotation comes out upright, at most 2,048 pixels on its longest side, with no EXIF or
// GPS data left; bytes that are no image give nothing.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/playback/qt/SharedPhoto.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class SharedPhotoTests : public QObject {
    Q_OBJECT

private:
    static QString exiftool(const QStringList& arguments) {
        QProcess tool;
        tool.start("exiftool", arguments);
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private slots:
    void aTaggedPhotoIsSharedUprightSmallerAndWithoutItsMetadata() {
        QTemporaryDir folder;
        const QString original = folder.filePath("taken.jpg");
        QImage picture(4000, 3000, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(original, "JPEG"));
        exiftool({"-q", "-overwrite_original", "-GPSLatitude=48.8584", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945",
                  "-GPSLongitudeRef=E", "-Make=Example", "-Model=Camera 1", "-DateTimeOriginal=2024:05:01 10:00:00",
                  "-Orientation#=6", original});
        QVERIFY(exiftool({"-GPSLatitude", original}).contains("48"));

        QFile taken(original);
        QVERIFY(taken.open(QIODevice::ReadOnly));
        const QByteArray bytes = taken.readAll();
        const std::optional<std::string> shared = SharedPhoto::jpeg(std::string_view(bytes.constData(), bytes.size()));
        QVERIFY(shared);
        const QString written = folder.filePath("photo-01.jpg");
        QFile out(written);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(shared->data(), static_cast<qint64>(shared->size()));
        out.close();

        // Turned by the recorded rotation: portrait now, 1,536 by 2,048.
        const QImage read(written);
        QCOMPARE(read.width(), 1536);
        QCOMPARE(read.height(), 2048);
        const QString left = exiftool({"-a", "-G1", "-s", written});
        QVERIFY2(!left.contains("GPS"), qPrintable(left));
        QVERIFY2(!left.contains("[EXIF]") && !left.contains("[IFD0]") && !left.contains("ExifIFD"), qPrintable(left));
        QVERIFY2(!left.contains("Orientation"), qPrintable(left));
        QVERIFY2(!left.contains("Camera 1"), qPrintable(left));
    }

    void bytesThatAreNoImageGiveNothing() {
        QVERIFY(!SharedPhoto::jpeg("not a photo"));
        QVERIFY(!SharedPhoto::jpeg(""));
    }
};

NOLT_QT_TEST(SharedPhotoTests)

#include "SharedPhotoTests.moc"
