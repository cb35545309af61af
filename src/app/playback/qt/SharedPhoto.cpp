/*
 * Decodes a photo from memory, turns and shrinks it, and encodes it again as JPEG; a failed
 * decode, a failed write or an oversized result gives none.
 */
#include "SharedPhoto.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace nolt::SharedPhoto {

std::optional<std::string> jpeg(std::string_view bytes) {
    // Borrows the caller's bytes without copying them, so they must stay alive until the read is
    // done.
    QByteArray input = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    if (image.width() > longestSide || image.height() > longestSide) {
        // 4096 by 3072 becomes 2048 by 1536; a picture already within the limit is not enlarged.
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray output;
    QBuffer target(&output);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(82);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)) ||
        static_cast<std::size_t>(output.size()) > maximumBytes) {
        return std::nullopt;
    }
    return std::string(output.constData(), static_cast<std::size_t>(output.size()));
}

}  // namespace nolt::SharedPhoto
