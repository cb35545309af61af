# A loopback server that plays OpenAI for the end-to-end scripts: its model list for the key
# check and its chat completions, whose answer is the given note; it accepts one key and logs
# every request's method, path and Authorization header. Prints its port, then serves.
#   openai-provider.py <request log> <accepted key> <note>
import http.server, json, sys

log = open(sys.argv[1], "a", buffering=1)
accepted = "Bearer " + sys.argv[2]
note = sys.argv[3]


class Provider(http.server.BaseHTTPRequestHandler):
    def reply(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def authorized(self):
        key = self.headers.get("Authorization", "")
        log.write(f"{self.command} {self.path} {key}\n")
        return key == accepted

    def do_GET(self):
        if not self.authorized(): return self.reply(401, {"error": {"message": "Incorrect API key provided."}})
        self.reply(200, {"data": [{"id": "gpt-4.1-mini"}, {"id": "gpt-4.1"}]})

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if not self.authorized(): return self.reply(401, {"error": {"message": "Incorrect API key provided."}})
        self.reply(200, {"choices": [{"message": {"role": "assistant", "content": note}}],
                         "usage": {"prompt_tokens": 150, "completion_tokens": 25}})

    def log_message(self, *args): pass


server = http.server.HTTPServer(("127.0.0.1", 0), Provider)
print(server.server_port, flush=True)
server.serve_forever()
