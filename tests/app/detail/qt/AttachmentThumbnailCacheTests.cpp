// The thumbnail cache on real image files: sizes, upright photos, reuse and replacement of
// entries, eviction of the least recently used, and the files it refuses.
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "app/detail/qt/AttachmentThumbnailCache.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// The format follows the file's suffix. The pixels are written as given and the transformation
// only goes beside them, as a camera does with a turned photo. A failed check leaves this helper,
// not the test that called it.
void writeImage(const std::filesystem::path& file, QSize size, QColor colour,
                QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QImageWriter writer(QString::fromStdString(file.string()));
    writer.setTransformation(transformation);
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
}

// Opening with WriteOnly truncates the file, so an empty array leaves a file of zero bytes: the
// write returns 0, which equals the array's size.
void writeBytes(const std::filesystem::path& file, const QByteArray& bytes) {
    QFile out(QString::fromStdString(file.string()));
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
}

// None gives the invalid size -1 x -1, and bytes that are no PNG give 0 x 0, so neither can equal
// a size that a test expects.
QSize sizeOf(const std::optional<QByteArray>& png) {
    if (!png) return {};
    return QImage::fromData(*png, "PNG").size();
}

}  // namespace

class AttachmentThumbnailCacheTests : public QObject {
    Q_OBJECT

private:
    // Runs the loop until the cache's task has finished, so that the tests can read each result as
    // from a plain call.
    std::optional<QByteArray> load(const std::filesystem::path& file) {
        return test::finishTask(loop_, cache_->load(file));
    }

    // Members are built in this order: folder_ reads temporary_, and cache_ comes last so that it
    // is destroyed before files_, which it was given. One folder serves all the tests, and files
    // from an earlier one stay in it.
    QTemporaryDir temporary_;
    std::filesystem::path folder_ = temporary_.path().toStdString();
    ManualLoop loop_;
    PosixFileSystem files_;
    std::unique_ptr<AttachmentThumbnailCache> cache_;

private slots:
    // A new cache for each test, so that the entries counted by the eviction test are its own.
    void init() { cache_ = std::make_unique<AttachmentThumbnailCache>(files_); }

    void keepsTheAspectRatioWithinNinetySixPixels() {
        const auto wide = folder_ / "wide.png";
        writeImage(wide, {4000, 1000}, Qt::red);
        // The longer side sets the scale: 96 / 4000 = 0.024, and 1000 * 0.024 = 24. The 40 x 30
        // image below already fits and is not enlarged.
        QCOMPARE(sizeOf(load(wide)), QSize(96, 24));
        const auto small = folder_ / "small.jpg";
        writeImage(small, {40, 30}, Qt::blue);
        QCOMPARE(sizeOf(load(small)), QSize(40, 30));
    }

    void turnsAPhotoUpright() {
        const auto photo = folder_ / "photo.jpg";
        writeImage(photo, {60, 20}, Qt::green, QImageIOHandler::TransformationRotate90);
        // Both sides are under 96, so no scaling takes place and the swapped sides can come only
        // from the rotation.
        QCOMPARE(sizeOf(load(photo)), QSize(20, 60));
    }

    void reusesAnEntryUntilTheFileChanges() {
        const auto file = folder_ / "board.png";
        writeImage(file, {200, 100}, Qt::red);
        const auto first = load(file);
        QVERIFY(first);
        const auto again = load(file);
        QVERIFY(again);
        // Copies of a QByteArray share one buffer, so equal addresses mean the same stored entry.
        // As first still holds its buffer, new bytes could not land at that address by chance.
        QCOMPARE(again->constData(), first->constData());  // the stored bytes, not made anew

        // The new picture has its sides swapped, so that a stale entry would show: the old one
        // gives 96 x 48, the new one 100 * 0.48 = 48 by 96.
        writeImage(file, {100, 200}, Qt::blue);
        const auto changed = load(file);
        QCOMPARE(sizeOf(changed), QSize(48, 96));
        QCOMPARE(load(file)->constData(), changed->constData());
    }

    void evictsTheLeastRecentlyUsed() {
        std::vector<std::filesystem::path> files;
        // The bound is inclusive: this writes one file more than the cache holds, and that last
        // one forces the eviction.
        for (std::size_t i = 0; i <= AttachmentThumbnailCache::maximumEntries; ++i) {
            files.push_back(folder_ / ("image-" + std::to_string(i) + ".png"));
            writeImage(files.back(), {10, 10}, Qt::gray);
        }
        // Keeping every result keeps its buffer alive, also after the cache has dropped the entry,
        // so the addresses compared below cannot be reused.
        std::vector<std::optional<QByteArray>> loaded;
        for (std::size_t i = 0; i < AttachmentThumbnailCache::maximumEntries; ++i) loaded.push_back(load(files[i]));
        // The first file, used again, moves to the recent end; the second is the oldest.
        QCOMPARE(load(files[0])->constData(), loaded[0]->constData());
        QVERIFY(load(files.back()));
        QCOMPARE(load(files[0])->constData(), loaded[0]->constData());
        QCOMPARE(load(files[2])->constData(), loaded[2]->constData());
        // This check must come last. Loading the evicted file stores it again and pushes out the
        // oldest entry, which would be files[2] had it not just been used.
        QVERIFY(load(files[1])->constData() != loaded[1]->constData());
    }

    void refusesWhatIsNotASmallEnoughRegularFile() {
        const auto image = folder_ / "image.png";
        writeImage(image, {10, 10}, Qt::red);
        const auto link = folder_ / "link.png";
        // The link points at an image that could be read, so the refusal is about the link itself.
        std::filesystem::create_symlink(image, link);
        QVERIFY(!load(link));
        QVERIFY(!load(folder_));
        const auto empty = folder_ / "empty.png";
        writeBytes(empty, {});
        QVERIFY(!load(empty));
        QVERIFY(!load(folder_ / "missing.png"));
        const auto broken = folder_ / "broken.png";
        // The name and the first bytes are those of a PNG, but no image follows, so this one fails
        // in decoding.
        writeBytes(broken, "\x89PNG broken");
        QVERIFY(!load(broken));

        // An image padded with zeros after its end: 500,000,000 bytes are read, one more are not.
        constexpr auto limit = static_cast<std::uint64_t>(MeetingAttachmentFile::maximumBytes);
        for (const std::uint64_t size : {limit, limit + 1}) {
            const auto padded = folder_ / ("padded-" + std::to_string(size) + ".png");
            writeImage(padded, {10, 10}, Qt::red);
            // Growing a file this way fills it with zeros, which many file systems keep as a hole,
            // so the large files need little time or disk space.
            std::filesystem::resize_file(padded, size);
            QCOMPARE(load(padded).has_value(), size == limit);
        }
    }

    void aStoppedLoadGivesNone() {
        const auto image = folder_ / "image.png";
        writeImage(image, {10, 10}, Qt::red);
        // The outer optional tells whether the task has finished, the inner one what the load
        // gave. A stopped load must still finish, with none.
        std::optional<std::optional<QByteArray>> result;
        TaskScope scope(loop_);
        scope.spawn(test::storeResult(cache_->load(image), result));
        scope.stopAll();
        QVERIFY(loop_.runUntil([&] { return result.has_value(); }, test::kServicePatience));
        QVERIFY(!*result);
        // The same file loads afterwards, so a stopped load leaves no refusal behind in the cache.
        QVERIFY(load(image));
    }
};

// Q_OBJECT in a .cpp file needs the .moc include that follows; without it the class has no
// meta-object to link with.
NOLT_QT_TEST(AttachmentThumbnailCacheTests)
#include "AttachmentThumbnailCacheTests.moc"
