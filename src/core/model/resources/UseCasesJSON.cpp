// The starter catalogue "use-cases.json", compiled into the core library. The text between the
// raw-string delimiters is the resource itself: edit it as JSON (StarterNoteTemplate.h gives
// its format; the tests check that every entry loads and fits the note template limits).
#include <string_view>

namespace nolt::resources {

// A const variable at namespace scope has internal linkage by default. This earlier extern
// declaration gives the definition below external linkage; without it the reference in
// CoreResources.cpp would not link. Its type and namespace must stay the same as in the
// declaration there.
extern const std::string_view useCasesJSON;

// The view covers static characters, so the views handed out by name stay valid for the whole
// process. In a raw string C++ processes no escapes: each \n in an outline reaches the JSON parser
// as a backslash and an n, and becomes a line break there. A real line break inside a JSON string
// would be invalid, and a double quote in a text needs a JSON backslash. Parentheses are fine, but
// the closing delimiter sequence must not occur in the content. The text begins directly with the
// opening bracket and ends with the closing one, without surrounding line breaks.
const std::string_view useCasesJSON = R"json([
  {
    "id": "standup",
    "title": "Daily standup",
    "symbol": "person.3",
    "summary": "What each person did, what comes next and what blocks them.",
    "baseTemplate": "projectSync",
    "outline": "## Done since last time\n\n## Next up\n\n## Blockers\n\n## Follow-ups\n",
    "writingInstructions": "Group updates by person, in the order they spoke. Keep each update to one or two lines. List blockers with the person who can remove them. Omit empty sections."
  },
  {
    "id": "retrospective",
    "title": "Retrospective",
    "symbol": "arrow.triangle.2.circlepath",
    "summary": "What went well, what did not, and the changes the team agreed to try.",
    "baseTemplate": "projectSync",
    "outline": "## What went well\n\n## What did not go well\n\n## Changes to try\n\n## Owners\n",
    "writingInstructions": "Separate observations from agreed changes. Give every agreed change an owner when one was named, and do not invent owners. Keep criticism about the work, not about people. Omit empty sections."
  },
  {
    "id": "weekly-one-on-one",
    "title": "Weekly 1:1",
    "symbol": "person.2",
    "summary": "Wins, concerns, support needed and commitments from a regular one-on-one.",
    "baseTemplate": "oneOnOne",
    "outline": "## Wins\n\n## Concerns\n\n## Support needed\n\n## Commitments\n",
    "writingInstructions": "Write in a neutral, private tone. Keep sensitive topics brief and factual. List commitments with who made them and by when, if said. Omit empty sections."
  },
  {
    "id": "sales-discovery",
    "title": "Sales discovery call",
    "symbol": "dollarsign.circle",
    "summary": "The prospect's situation, needs, budget, timeline and next steps.",
    "baseTemplate": "customerInterview",
    "outline": "## Current situation\n\n## Needs and pains\n\n## Budget and timeline\n\n## Decision makers\n\n## Next steps\n",
    "writingInstructions": "Quote the prospect's own words for needs and objections, marked as quotes to check against the audio. Do not guess budgets, dates or names that were not said. Omit empty sections."
  },
  {
    "id": "user-research",
    "title": "User research interview",
    "symbol": "magnifyingglass",
    "summary": "Goals, workflows, pain points and quotes from a research session.",
    "baseTemplate": "customerInterview",
    "outline": "## Participant context\n\n## Goals\n\n## Current workflow\n\n## Pain points\n\n## Quotes worth revisiting\n\n## Open questions\n",
    "writingInstructions": "Distinguish what the participant did or said from interpretation. Keep quotes verbatim and mark them for checking against the audio. Note where the participant hesitated or contradicted themselves. Omit empty sections."
  },
  {
    "id": "hiring-interview",
    "title": "Hiring interview",
    "symbol": "person.crop.circle.badge.checkmark",
    "summary": "Questions asked, evidence heard for each skill, and follow-up questions.",
    "baseTemplate": "interview",
    "outline": "## Questions asked\n\n## Evidence by skill\n\n## Concerns to probe\n\n## Follow-up questions\n",
    "writingInstructions": "Record evidence, not verdicts: what the candidate said and did for each question. Do not rate the candidate or guess at anything not discussed. Leave out personal details unrelated to the role. Omit empty sections."
  },
  {
    "id": "design-review",
    "title": "Design review",
    "symbol": "paintbrush",
    "summary": "Feedback on a design, the decisions taken and the changes requested.",
    "baseTemplate": "general",
    "outline": "## What was reviewed\n\n## Feedback\n\n## Decisions\n\n## Requested changes\n\n## Open questions\n",
    "writingInstructions": "Attribute feedback to its speaker when the transcript makes it clear. Separate decisions from suggestions. List requested changes as short, checkable items. Omit empty sections."
  },
  {
    "id": "incident-review",
    "title": "Incident review",
    "symbol": "exclamationmark.triangle",
    "summary": "Timeline, impact, causes and follow-up actions after an incident.",
    "baseTemplate": "projectSync",
    "outline": "## Summary\n\n## Timeline\n\n## Impact\n\n## Contributing causes\n\n## Follow-up actions\n",
    "writingInstructions": "Keep a blameless tone. Put the timeline in the order events happened, with times only when they were said. Give each follow-up action an owner when one was named. Omit empty sections."
  },
  {
    "id": "board-meeting",
    "title": "Board meeting",
    "symbol": "building.columns",
    "summary": "Reports, resolutions and actions from a board or committee meeting.",
    "baseTemplate": "general",
    "outline": "## Attendance\n\n## Reports\n\n## Resolutions\n\n## Actions\n",
    "writingInstructions": "Write formally. Record resolutions with how they were decided when that was said. Keep discussion summaries short and neutral. Omit empty sections."
  },
  {
    "id": "class-lecture",
    "title": "Class lecture",
    "symbol": "graduationcap",
    "summary": "Main ideas, examples, terms and questions from a lecture or seminar.",
    "baseTemplate": "lecture",
    "outline": "## Main ideas\n\n## Examples\n\n## Terms and definitions\n\n## Questions to study\n",
    "writingInstructions": "Follow the order of the lecture. Define terms as the lecturer defined them. Mark anything taken from attached slides rather than from speech. Omit empty sections."
  }
])json";

}  // namespace nolt::resources
