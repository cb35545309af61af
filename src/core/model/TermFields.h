// The members that a learned term correction and a term note share, in the order both store
// them: "heardAs", "canonical", "effectiveAfterSeconds", "createdAt", all required. Internal to
// the two records' coding.
#pragma once

#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt::TermFields {

template <class Term>
void read(RecordReader& reader, Term& term) {
    reader.required("heardAs", term.heardAs);
    reader.required("canonical", term.canonical);
    reader.required("effectiveAfterSeconds", term.effectiveAfterSeconds);
    reader.required("createdAt", term.createdAt);
}

template <class Term>
void write(JSONWriter& writer, const Term& term) {
    RecordCoding::encodeMember(writer, "heardAs", term.heardAs);
    RecordCoding::encodeMember(writer, "canonical", term.canonical);
    RecordCoding::encodeMember(writer, "effectiveAfterSeconds", term.effectiveAfterSeconds);
    RecordCoding::encodeMember(writer, "createdAt", term.createdAt);
}

}  // namespace nolt::TermFields
