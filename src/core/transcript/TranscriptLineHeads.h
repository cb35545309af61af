// The line heads of a transcript text ("[03:07 Mic] …", "[03:07 System audio · passage times
// unavailable] …") read in the names a person knows the meeting's sides by, and back.
//
// The stored transcript, generated or edited, heads each line with its track's capture label
// (TranscriptTimeline::sourceLabel), which the meeting files, the note writer and the removal of
// a track's lines read. A person reads the same sides as the detail names them ("You", "Them",
// or the name given to a side), so the text is renamed on its way to a view or an export and
// named back on its way into the store. Only heads are touched, each at most once; pause lines,
// a recording's own label and the words after a head stay as they are.
//
// Pure functions of their arguments: any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace nolt::TranscriptLineHeads {

// One side of a meeting: its track's stored source text, the label its lines carry in the
// stored text and the name a person reads for it.
struct Side {
    std::string source;
    std::string label;
    std::string name;
};

// `text` with each line head that carries a side's label carrying its name instead.
std::string named(std::string_view text, std::span<const Side> sides);
// `text` with each line head that carries a side's name carrying its label again; where two
// sides share a name, the first of `sides` wins.
std::string labelled(std::string_view text, std::span<const Side> sides);

}  // namespace nolt::TranscriptLineHeads
