#!/usr/bin/python3
# The product's feedback server as the end-to-end test plays it: HTTPS on ADDRESS:PORT with the
# given certificate and key, "POST /api/feedback" kept as report-<n>.json in FOLDER and accepted
# with the report's own id (202, {"reportID", "status": "accepted"}); anything else is 404. Writes
# "ready" into FOLDER/ready once it listens.
#   feedback-server.py ADDRESS PORT CERTIFICATE KEY FOLDER
import http.server
import json
import os
import ssl
import sys

address, port, certificate, key, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
received = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global received
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path != "/api/feedback":
            self.send_response(404)
            self.end_headers()
            return
        received += 1
        with open(os.path.join(folder, f"report-{received}.json"), "wb") as out:
            out.write(body)
        answer = json.dumps({"reportID": json.loads(body)["id"], "status": "accepted"}).encode()
        self.send_response(202)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer((address, port), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "ready"), "w") as ready:
    ready.write("ready\n")
server.serve_forever()
