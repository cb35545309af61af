#include "core/model/SpeakerTurn.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

#include <array>
#include <charconv>

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// The double that the float's shortest decimal text names, so that the writer's shortest
// double text is that same decimal (a float 0.9 widened exactly would write 0.899999976...).
double decimalValue(float value) {
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double result = value;
    std::from_chars(text.data(), written.ptr, result);
    return result;
}

}  // namespace

std::expected<SpeakerTurn, JSONError> SpeakerTurn::fromJSON(JSONElement element) {
    RecordReader reader(element);
    SpeakerTurn turn;
    std::optional<double> quality;
    reader.required("speakerID", turn.speakerID);
    reader.required("startSeconds", turn.startSeconds);
    reader.required("endSeconds", turn.endSeconds);
    reader.optional("quality", quality);
    if (quality) {
        turn.quality = static_cast<float>(*quality);
    }
    return std::move(reader).finish(std::move(turn));
}

void SpeakerTurn::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "speakerID", speakerID);
    encodeMember(writer, "startSeconds", startSeconds);
    encodeMember(writer, "endSeconds", endSeconds);
    if (quality) {
        encodeMember(writer, "quality", decimalValue(*quality));
    }
    writer.endObject();
}

}  // namespace nolt
