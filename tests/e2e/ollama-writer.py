#!/usr/bin/python3
# A loopback peer that plays the local Ollama service as a writer for the end-to-end tests: it
# reports its version, lists the recommended model, and answers each /api/chat request with the
# first rule whose markers the request's system and user texts hold (a rule without markers
# answers everything). Each chat request is logged as one JSON line: {"kind": the rule's kind,
# "user": the user text}. It prints its port once it listens.
#   ollama-writer.py <log file> <rules.json>
# rules.json: [{"kind": "...", "system": "marker", "user": "marker", "answer": "..."}, ...]
import http.server, json, sys

log = open(sys.argv[1], "a", buffering=1)
with open(sys.argv[2]) as file:
    rules = json.load(file)
models = [{"name": "gemma4:e2b-it-qat", "model": "gemma4:e2b-it-qat", "size": 7200000000}]


class Ollama(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def reply(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/api/version":
            return self.reply(200, {"version": "0.12.3"})
        if self.path == "/api/tags":
            return self.reply(200, {"models": models})
        self.reply(404, {"error": "not found"})

    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
        if self.path != "/api/chat":
            return self.reply(404, {"error": "not found"})
        system, user = body["messages"][0]["content"], body["messages"][1]["content"]
        rule = next(r for r in rules if r.get("system", "") in system and r.get("user", "") in user)
        log.write(json.dumps({"kind": rule["kind"], "user": user}) + "\n")
        self.reply(200, {"message": {"role": "assistant", "content": rule["answer"]},
                         "prompt_eval_count": 900, "eval_count": 40, "done": True})

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Ollama)
print(server.server_port, flush=True)
server.serve_forever()
