// Decides whether the bytes of a photo handed over with a recorder's capture are one usable
// image: exactly one image, each side 1 to maximumSide pixels, and a small thumbnail of it
// decodes. Only the header and that thumbnail are decoded; nothing is kept.
//
// Threads: any; implementations keep no state, so one check may run on several threads at once.
#pragma once

#include <string_view>

namespace nolt {

class PhotoCheck {
public:
    static constexpr int maximumSide = 8192;
    // The longest side of the thumbnail that proves the image decodes.
    static constexpr int thumbnailSide = 96;

    virtual ~PhotoCheck() = default;

    virtual bool isValidImage(std::string_view bytes) const = 0;
};

}  // namespace nolt
