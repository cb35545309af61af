// The two orders of the items of a library question, and their grouping by meeting.
//
// - instantOrder, for the statements of an instant answer: verification first (confirmed,
//   then items without a state, then unverified, then marked not supported), then whether the
//   item covers the question's topic well, then the later meeting, then the higher score.
//   Relevance never outvotes verification.
// - writtenOrder, for the candidate sources of a written answer: one blended number per item
//   from topic coverage weighted by kind and confirmation, a recency bonus that fades over
//   about two months, and a small share of the search score.
//
// Both sorts are stable. Pure functions; any thread.
#pragma once

#include "core/ask/AskEvidence.h"
#include "core/ask/AskMeetingGroup.h"
#include "core/ask/AskQuery.h"
#include "core/base/Timestamp.h"

#include <span>
#include <vector>

namespace nolt::AskRanking {

// An item covering at least this share of the topic is well covered in the instant order.
inline constexpr double goodCoverage = 0.5;

std::vector<AskEvidence> instantOrder(std::vector<AskEvidence> items, const AskQuery& query);
std::vector<AskEvidence> writtenOrder(std::vector<AskEvidence> items, const AskQuery& query, Timestamp now);

// 3.0, 2.4 and 2.0 for a confirmed decision, action and note, 1.0 for other statements; 1.5
// for a passage, 1.2 for rough notes, 0.8 for an attachment.
double weight(const AskEvidence& item);

// One group per meeting in order of first appearance, each with at most `perMeeting` items
// (a meeting's group exists even when that is 0 or less).
std::vector<AskMeetingGroup> grouped(std::span<const AskEvidence> items, long long perMeeting);

}  // namespace nolt::AskRanking
