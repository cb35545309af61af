// The photo check over Qt's image reader (QImageReader), which reads the header for the count
// and the size and decodes the thumbnail scaled while reading.
//
// Threads: any (a reader is made per call).
#pragma once

#include "platform/photos/PhotoCheck.h"

namespace nolt {

class QtPhotoCheck final : public PhotoCheck {
public:
    bool isValidImage(std::string_view bytes) const override;
};

}  // namespace nolt
