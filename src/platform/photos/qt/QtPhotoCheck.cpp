#include "platform/photos/qt/QtPhotoCheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace nolt {

bool QtPhotoCheck::isValidImage(std::string_view bytes) const {
    if (bytes.empty()) return false;
    // A view of the caller's bytes, not a copy.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return false;
    // Formats that cannot count their images answer 0; one that says more than one is a sequence.
    if (reader.imageCount() > 1) return false;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1) return false;
    if (size.width() > maximumSide || size.height() > maximumSide) return false;
    const double scale = static_cast<double>(thumbnailSide) / std::max(size.width(), size.height());
    if (scale < 1) {
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(size.width() * scale)),
                                   std::max(1, static_cast<int>(size.height() * scale))));
    }
    const QImage thumbnail = reader.read();
    return !thumbnail.isNull();
}

}  // namespace nolt
