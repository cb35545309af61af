// Calls one tool of nolt-mcp as an assistant client does, with the official MCP TypeScript SDK
// over stdio, with the program arguments of Nolt's setup text (and, as clients do, little of the
// caller's environment), and prints the answer's status (or "error") and its text, one line each.
//   node assistant-client.mjs <nolt-mcp> <tool> <arguments as JSON> [nolt-mcp argument...]
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [program, tool, argumentsText, ...programArguments] = process.argv.slice(2);
const client = new Client({ name: "nolt-e2e-assistant", version: "1.0.0" });
await client.connect(new StdioClientTransport({ command: program, args: programArguments, stderr: "inherit" }));
const result = await client.callTool({ name: tool, arguments: JSON.parse(argumentsText) });
console.log(result.isError ? "error" : (result.structuredContent?.status ?? "done"));
console.log(result.content?.[0]?.text ?? "");
await client.close();
