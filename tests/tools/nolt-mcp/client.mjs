// Drives nolt-mcp as assistants do, with the official MCP TypeScript SDK client over stdio:
// initialise, list the tools with changes off, on and under --read-only, call every read tool
// and file a change that comes back "queued" because no Nolt app answers.
//   node client.mjs <nolt-mcp> <library folder> <ids as JSON>
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

const [program, library, idsText] = process.argv.slice(2);
const ids = JSON.parse(idsText);
const readTools = ["search_meetings", "get_meeting", "find_decisions", "find_action_items", "get_passage",
                   "list_recent_meetings"];
const changeTools = ["append_note", "set_title", "confirm_claim", "add_term", "add_tag"];

async function connect(args) {
  const client = new Client({ name: "nolt-sdk-test", version: "1.0.0" });
  const transport = new StdioClientTransport({ command: program, args: ["--library", library, ...args], stderr: "pipe" });
  let log = "";
  transport.stderr?.on("data", (chunk) => { log += chunk; });
  await client.connect(transport);
  return { client, log: () => log };
}

async function toolNames(client) {
  return (await client.listTools()).tools.map((tool) => tool.name);
}

async function read(client, name, args) {
  const result = await client.callTool({ name, arguments: args });
  assert.equal(result.isError, false, `${name}: ${result.content?.[0]?.text}`);
  assert.equal(result.content[0].type, "text");
  assert.equal(typeof result.structuredContent, "object");
  return result;
}

function setChanges(allow) {
  fs.mkdirSync(path.join(library, "local"), { recursive: true });
  fs.writeFileSync(path.join(library, "local", "assistant-access.json"),
                   JSON.stringify({ schemaVersion: 1, allowChanges: allow, changedAt: 800000000 }));
}

setChanges(false);
const { client, log } = await connect([]);
assert.equal(client.getServerVersion().name, "nolt");
assert.equal(client.getServerVersion().version, "1.1.0");
assert.match(client.getInstructions(), /Nothing can be changed through these tools/);
assert.deepEqual(await toolNames(client), readTools);

const search = await read(client, "search_meetings", { query: "launch" });
const found = search.structuredContent.results.map((result) => result.meeting_id);
assert.ok(found.includes(ids.launch), "the launch review is found");
assert.ok(!found.includes(ids.demo), "the demo meeting is hidden");

const meeting = await read(client, "get_meeting", { id: ids.launch, include_transcript: true });
assert.match(meeting.content[0].text, /^# Launch review\n/);
assert.ok(meeting.content[0].text.includes(`(passage_id ${ids.date})`));
assert.equal(meeting.structuredContent.meeting_id, ids.launch);

const decisions = await read(client, "find_decisions", { query: "beta" });
assert.equal(decisions.structuredContent.results.length, 1);
assert.equal(decisions.structuredContent.results[0].source_passage.passage_id, ids.date);
await read(client, "find_action_items", { confirmed_only: false });
const passage = await read(client, "get_passage", { meeting_id: ids.launch, passage_id: ids.date });
assert.equal(passage.structuredContent.text, "We ship the beta on the first of May.");
assert.equal(passage.structuredContent.timestamp, "00:42");
const recent = await read(client, "list_recent_meetings", { n: 5 });
assert.deepEqual(recent.structuredContent.meetings.map((entry) => entry.meeting_id), [ids.launch, ids.standup]);

const hidden = await client.callTool({ name: "get_meeting", arguments: { id: ids.demo } });
assert.equal(hidden.isError, true);

// The switch is read at every listing: no restart is needed.
setChanges(true);
assert.deepEqual(await toolNames(client), [...readTools, ...changeTools]);
const started = Date.now();
const change = await client.callTool({ name: "add_tag", arguments: { meeting_id: ids.launch, tag: "beta" } },
                                     undefined, { timeout: 60000 });
assert.equal(change.isError, false, change.content?.[0]?.text);
assert.equal(change.structuredContent.status, "queued");
assert.ok(Date.now() - started >= 9000, "the tool waited for the app");
const requestFile = path.join(library, "local", "requests", `${change.structuredContent.request_id}.json`);
const request = JSON.parse(fs.readFileSync(requestFile, "utf8"));
assert.equal(request.kind, "add_tag");
assert.equal(request.tag, "beta");
assert.equal(request.agent, "nolt-sdk-test");
assert.equal(request.meetingID, ids.launch);
await client.close();
assert.match(log(), /nolt-mcp: serving .* \(reads; changes off in Nolt Settings\)/);

// --read-only hides the change tools whatever the switch says, and refuses them.
const readOnly = await connect(["--read-only"]);
assert.deepEqual(await toolNames(readOnly.client), readTools);
const refused = await readOnly.client.callTool({ name: "append_note", arguments: {} });
assert.equal(refused.isError, true);
assert.match(refused.content[0].text, /^Changes by assistants are turned off\./);
await readOnly.client.close();
assert.match(readOnly.log(), /changes off: --read-only/);
console.log("nolt-mcp passed the MCP SDK client test");
