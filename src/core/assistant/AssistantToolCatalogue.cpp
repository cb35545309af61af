// The tool definitions that "tools/list" publishes: names, titles, descriptions, input schemas
// and annotations, exactly as assistants read them.
#include "core/assistant/AssistantTools.h"

namespace nolt {

namespace {

using Pair = std::pair<std::string, MCPValue>;

// Base of the string properties below. An empty description leaves the key out, so text() yields
// just {"type": "string"}, as for both ids of get_passage.
MCPValue text(std::string_view description = {}) {
    MCPValue schema = MCPValue::object({{"type", "string"}});
    if (!description.empty()) {
        schema.set("description", std::string(description));
    }
    return schema;
}

// A string property that also publishes its length bound. JSON Schema counts maxLength in
// characters, not bytes. The bounds passed in are AssistantRequest's constants, so changing a
// constant changes the published schema with it.
MCPValue boundedText(std::size_t maxLength, std::string_view description = {}) {
    MCPValue schema = text(description);
    schema.set("maxLength", static_cast<std::int64_t>(maxLength));
    return schema;
}

// The fallback comes first and the maximum second; both are plain integers, so swapped arguments
// would still compile. limit(20, 100) publishes a range of 1 to 100 with 20 as the default. In
// JSON Schema "default" only informs the caller: it does not fill in an omitted value, so the code
// that reads the argument has to.
MCPValue limit(std::int64_t fallback, std::int64_t maximum) {
    return MCPValue::object({{"type", "integer"}, {"minimum", 1}, {"maximum", maximum}, {"default", fallback}});
}

// Adds the shared date range to a tool's own properties. insert_or_assign means that a "from" or
// "to" already in the map would be replaced, so a tool that uses this helper can't word those two
// differently.
MCPValue::Object withDates(MCPValue::Object properties) {
    properties.insert_or_assign("from", text("Earliest meeting date, YYYY-MM-DD or ISO 8601 (inclusive)."));
    properties.insert_or_assign("to", text("Latest meeting date, YYYY-MM-DD (inclusive) or ISO 8601."));
    return properties;
}

// Wraps properties into a tool's input schema. additionalProperties is false, so an argument that
// is not listed is invalid under the schema; a new argument therefore has to be added here as well
// as where it is read. Names in `required` are not checked against `properties`, so a misspelt one
// would ask for an argument the schema doesn't allow.
MCPValue schema(MCPValue::Object properties, std::vector<std::string> required) {
    MCPValue value = MCPValue::object(
        {{"type", "object"}, {"additionalProperties", false}, {"properties", MCPValue(std::move(properties))}});
    // With no required names the key is left out, which in JSON Schema means that every property
    // is optional.
    if (!required.empty()) {
        MCPValue::Array names(required.begin(), required.end());
        value.set("required", MCPValue(std::move(names)));
    }
    return value;
}

// One set of hints for the read tools: nothing is changed, and repeating a call has no further
// effect. These are hints to the client and enforce nothing themselves.
MCPValue readAnnotations() {
    return MCPValue::object(
        {{"readOnlyHint", true}, {"destructiveHint", false}, {"idempotentHint", true}, {"openWorldHint", false}});
}

// Hints for a change tool, with readOnlyHint fixed to false. The two flags are adjacent booleans,
// so their order matters: (false, true) means that the change adds without replacing and that
// repeating the same call changes nothing more.
MCPValue annotations(bool destructive, bool idempotent) {
    return MCPValue::object({{"readOnlyHint", false},
                             {"openWorldHint", false},
                             {"destructiveHint", destructive},
                             {"idempotentHint", idempotent}});
}

// Puts one tool into the shape of a "tools/list" entry. `input` and `hints` have the same type, so
// swapping them compiles but publishes the schema under "annotations". The views are copied into
// strings, so the entry doesn't depend on the caller's text.
MCPValue definition(std::string_view name, std::string_view title, std::string_view description, MCPValue input,
                    MCPValue hints) {
    return MCPValue::object({{"name", std::string(name)},
                             {"title", std::string(title)},
                             {"description", std::string(description)},
                             {"inputSchema", std::move(input)},
                             {"annotations", std::move(hints)}});
}

// Shared by search_meetings and list_recent_meetings, so that both describe the same filter in the
// same words.
constexpr std::string_view kTagDescription =
    "Only meetings the person tagged with this label (case-insensitive). Omit for all.";
constexpr std::string_view kFolderDescription =
    "Only meetings filed in the folder with this name (case-insensitive). Omit for all.";
constexpr std::string_view kMeetingIDDescription = "meeting_id from another tool.";

// Builds both claim tools from one text, so they differ only in name, title and noun. The noun
// lands in the middle of a sentence: "decisions" gives "Find decisions from the person's meetings,
// newest first."
MCPValue claimTool(std::string_view name, std::string_view title, std::string_view noun) {
    const std::string description =
        "Find " + std::string(noun) +
        " from the person's meetings, newest first. Each result has the meeting title and date, the statement, its "
        "verification state, and the source passage (timestamp and text). By default only statements a person "
        "confirmed against the recording are returned; set confirmed_only to false to include AI-written, unverified "
        "ones, and say they are unverified when you use them.";
    // confirmed_only states its default twice, as the schema's "default" and in words; the tool
    // description above repeats it a third time. All three have to change together with the code
    // that reads the argument.
    MCPValue::Object properties{
        {"query", text("Words to match, e.g. \"launch date\". Omit for all.")},
        {"confirmed_only", MCPValue::object({{"type", "boolean"},
                                             {"default", true},
                                             {"description", "Only statements a person confirmed. Default true."}})},
        {"limit", limit(20, 100)},
    };
    // The empty list makes every argument optional, the query included, so a call without
    // arguments is valid under this schema.
    return definition(name, title, description, schema(withDates(std::move(properties)), {}), readAnnotations());
}

// Builds the read tools in the order they are published. Each name has to equal a string that
// AssistantTools::call compares with; a name changed only here would be passed on to change()
// instead of its read method.
std::vector<MCPValue> makeDefinitions() {
    std::vector<MCPValue> tools;
    // The query is the only required argument. The description also offers tag:<label> and
    // folder:<name> inside the query, next to the separate tag and folder arguments, so the search
    // has two sources for the same filters.
    tools.push_back(definition(
        "search_meetings", "Search meetings",
        "Full-text search across the person's Nolt meeting library: titles, tags, AI notes (with verification "
        "state), their own notes, transcript passages (with timestamps), questions and answers, and meeting "
        "materials when allowed. Returns meetings ranked by relevance with the best matches. The query may carry "
        "tag:<label> and folder:<name> filters; tag and folder do the same.",
        schema(withDates({{"query", text("What to look for.")},
                          {"limit", limit(10, 50)},
                          {"tag", text(kTagDescription)},
                          {"folder", text(kFolderDescription)}}),
               {"query"}),
        readAnnotations()));
    // The description explains the markers, the "speaker uncertain" note and the passage ids
    // because the assistant meets them in the returned Markdown. If that Markdown changes, this
    // text has to follow. The transcript is left out by default.
    tools.push_back(definition(
        "get_meeting", "Read a meeting",
        "One meeting as Markdown: AI notes with a verification marker after every statement (\u2713 confirmed with "
        "its timestamp, or \u26A0\uFE0E unverified), decisions and action items, the person's own notes, questions "
        "and answers, the speakers the person named, and optionally the timed transcript with passage ids and "
        "speaker names. Speaker names were given by the person for this meeting only; a passage marked \"speaker "
        "uncertain\" has no reliable speaker. A speaker label is not evidence that someone owns a task.",
        schema({{"id", text(kMeetingIDDescription)},
                {"include_transcript", MCPValue::object({{"type", "boolean"}, {"default", false}})}},
               {"id"}),
        readAnnotations()));
    tools.push_back(claimTool("find_decisions", "Find decisions", "decisions"));
    tools.push_back(
        claimTool("find_action_items", "Find action items", "action items (owners, follow-ups, next steps)"));
    // A passage is addressed by both ids together, so both are required and the passage id alone
    // is not enough.
    tools.push_back(definition(
        "get_passage", "Read a transcript passage",
        "One transcript passage with its timestamp, audio source, speaker (when the person named one) and "
        "neighbouring passages, plus any note statements a person confirmed with it.",
        schema({{"meeting_id", text()}, {"passage_id", text()}}, {"meeting_id", "passage_id"}), readAnnotations()));
    // The count argument is called "n" here, not "limit" as in the search tools, although the same
    // helper describes its range: 1 to 100, with 10 as the default.
    tools.push_back(definition(
        "list_recent_meetings", "List recent meetings",
        "The most recent meetings with date, duration, tags, folder and how many statements are confirmed.",
        schema({{"n", limit(10, 100)}, {"tag", text(kTagDescription)}, {"folder", text(kFolderDescription)}}, {}),
        readAnnotations()));
    return tools;
}

// Builds the change tools. Their descriptions carry rules for the assistant, such as acting only
// when the person asked, which a schema can't express. As with the read tools, names and argument
// keys have to agree with the code that handles them.
std::vector<MCPValue> makeWriteDefinitions() {
    std::vector<MCPValue> tools;
    // Marked as not idempotent, the only change tool that is: sending the same Markdown twice asks
    // for it to be added twice, so a client shouldn't repeat the call blindly. Without a section
    // the text goes to the end of the notes.
    tools.push_back(definition(
        "append_note", "Add to a meeting's notes",
        "Adds Markdown to the AI notes of one meeting, at the end of the section you name (for example \"Action "
        "items\" or \"Decisions\") or at the end of the notes. Nothing is replaced or removed. What you add is shown "
        "as unverified until a person confirms it. Nolt records the change with your name so the person can review "
        "and undo it. Do not add a note the person did not ask for.",
        schema({{"meeting_id", text(kMeetingIDDescription)},
                {"markdown", boundedText(AssistantRequest::maximumMarkdownLength,
                                         "The text to add, in Markdown. Use \"- \" list items for statements.")},
                {"section", boundedText(AssistantRequest::maximumSectionLength,
                                        "Heading to add under, e.g. \"Action items\". Created if missing. Omit for "
                                        "the end of the notes.")}},
               {"meeting_id", "markdown"}),
        annotations(false, false)));
    // Marked as destructive because the new title takes the place of the old one, and as
    // idempotent because setting the same title again ends in the same state.
    tools.push_back(definition(
        "set_title", "Rename a meeting",
        "Changes one meeting's title. The previous title is kept so the person can undo it. Only rename when the "
        "person asked, or the meeting is still called \"Untitled meeting\".",
        schema({{"meeting_id", text(kMeetingIDDescription)},
                {"title", boundedText(AssistantRequest::maximumTitleLength, "The new title, one line.")}},
               {"meeting_id", "title"}),
        annotations(true, true)));
    // Three ids tie the confirmation to one statement, one passage and one meeting. It counts as
    // idempotent because an already confirmed statement is left alone.
    tools.push_back(definition(
        "confirm_claim", "Confirm a statement against a passage",
        "Marks one note statement as confirmed by the transcript passage you cite, the way a person does after "
        "playing it. Use it only when the person checked the passage with you and asked you to record that; never "
        "confirm on your own reading. A statement already confirmed, or marked \"not supported\", is left alone. "
        "claim_key and passage_id come from get_meeting and get_passage.",
        schema({{"meeting_id", text(kMeetingIDDescription)},
                {"claim_key", text("The statement's claim_key from get_meeting.")},
                {"passage_id", text("The passage that supports it.")}},
               {"meeting_id", "claim_key", "passage_id"}),
        annotations(false, true)));
    // The meaning of "term" depends on "replacement". Alone, it is the right spelling. With a
    // replacement it is the wrong one: term "Jon" with replacement "John" teaches "John". Both
    // share one length bound because either may hold the right spelling.
    tools.push_back(definition(
        "add_term", "Teach Nolt a name or term",
        "Adds a name, product or term to the person's vocabulary so future transcripts spell it right. If the "
        "transcript got it wrong, give the wrong spelling as term and the right one as replacement; with meeting_id, "
        "Nolt also notes the correction on that meeting for its transcript review. Nothing already transcribed is "
        "rewritten.",
        schema({{"term", boundedText(AssistantRequest::maximumTermLength,
                                     "The word as it should be spelled, or as the transcript wrote it when "
                                     "replacement is given.")},
                {"replacement", boundedText(AssistantRequest::maximumTermLength,
                                            "The right spelling, when term is what the transcript wrote.")},
                {"meeting_id", text("Optional: also note the correction on this meeting.")}},
               {"term"}),
        annotations(false, true)));
    // Takes one tag per call; several tags need several calls. The tag has a length bound but no
    // description of its own.
    tools.push_back(definition(
        "add_tag", "Tag a meeting", "Adds one tag to a meeting. Tags already there are kept.",
        schema({{"meeting_id", text(kMeetingIDDescription)}, {"tag", boundedText(AssistantRequest::maximumTagLength)}},
               {"meeting_id", "tag"}),
        annotations(false, true)));
    return tools;
}

// Collects names in the order of the definitions. An entry whose "name" is missing or not a string
// is skipped, so the result could be shorter than the input; definition() always sets a string.
std::vector<std::string> namesOf(const std::vector<MCPValue>& tools) {
    std::vector<std::string> names;
    for (const MCPValue& tool : tools) {
        if (const MCPValue* name = tool["name"]; name && name->string()) {
            names.push_back(*name->string());
        }
    }
    return names;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// C++ guarantees that a local static is initialised once, even if threads race for it.
const std::vector<MCPValue>& AssistantTools::definitions() {
    static const std::vector<MCPValue> tools = makeDefinitions();
    return tools;
}

// Returned whether or not changes are allowed; availableDefinitions() applies that switch.
const std::vector<MCPValue>& AssistantTools::writeDefinitions() {
    static const std::vector<MCPValue> tools = makeWriteDefinitions();
    return tools;
}

// Derived from the definitions rather than listed by hand, so the names can't drift from what is
// published.
const std::vector<std::string>& AssistantTools::toolNames() {
    static const std::vector<std::string> names = namesOf(definitions());
    return names;
}

const std::vector<std::string>& AssistantTools::writeToolNames() {
    static const std::vector<std::string> names = namesOf(writeDefinitions());
    return names;
}

}  // namespace nolt
