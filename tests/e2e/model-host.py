#!/usr/bin/env python3
# A loopback model host that answers as the public one does for the files it is given: a
# branch's commit (api/models/<owner>/<repo>/revision/<branch>), a revision's file list with each
# file's SHA-256 and size (api/models/<owner>/<repo>/tree/<commit>[/<folder>]), and the files
# themselves at any revision (<owner>/<repo>/resolve/<revision>/<path>), ranged requests answered
# with 206. Prints its port, then logs one line per request ("GET <path> <Range>"). With
# MODEL_HOST_HOLD=OWNER/REPO/PATH and MODEL_HOST_RELEASE=FILE, the first download of that file
# sends its first half and waits until FILE exists (two minutes at most) before the rest.
#   model-host.py LOG OWNER/REPO/PATH=FILE...
import hashlib, http.server, json, os, re, sys, time

log = open(sys.argv[1], "a", buffering=1)
files = {}
for argument in sys.argv[2:]:
    name, local = argument.split("=", 1)
    digest = hashlib.sha256()
    with open(local, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    files[name] = (local, os.path.getsize(local), digest.hexdigest())


def commit_of(repo):
    return hashlib.sha1(repo.encode()).hexdigest()


class Host(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def reply(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        log.write(f"GET {self.path} {self.headers.get('Range', '')}\n")
        revision = re.fullmatch(r"/api/models/([^/]+/[^/]+)/revision/([^/]+)", self.path)
        if revision:
            return self.reply(200, {"id": revision[1], "sha": commit_of(revision[1])})
        tree = re.fullmatch(r"/api/models/([^/]+/[^/]+)/tree/([0-9a-f]{40})(/.*)?", self.path)
        if tree:
            folder = (tree[3] or "/")[1:]
            entries = []
            for name, (_, size, sha) in files.items():
                owner, repo, path = name.split("/", 2)
                if f"{owner}/{repo}" != tree[1] or os.path.dirname(path) != folder.rstrip("/"):
                    continue
                entries.append({"type": "file", "path": path, "size": size, "oid": commit_of(path),
                                "lfs": {"oid": sha, "size": size, "pointerSize": 134}})
            return self.reply(200, entries)
        resolve = re.fullmatch(r"/([^/]+/[^/]+)/resolve/[^/]+/(.+)", self.path)
        if not resolve or f"{resolve[1]}/{resolve[2]}" not in files:
            return self.reply(404, {"error": "Entry not found"})
        name = f"{resolve[1]}/{resolve[2]}"
        local, size, _ = files[name]
        start = 0
        ranged = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        if ranged and int(ranged[1]) < size:
            start = int(ranged[1])
            self.send_response(206)
            self.send_header("Content-Range", f"bytes {start}-{size - 1}/{size}")
        else:
            self.send_response(200)
        self.send_header("Content-Length", str(size - start))
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        with open(local, "rb") as f:
            f.seek(start)
            if name == os.environ.get("MODEL_HOST_HOLD") and start == 0:
                os.environ.pop("MODEL_HOST_HOLD")
                self.wfile.write(f.read(size // 2))
                self.wfile.flush()
                for _ in range(1200):
                    if os.path.exists(os.environ["MODEL_HOST_RELEASE"]):
                        break
                    time.sleep(0.1)
            for block in iter(lambda: f.read(1 << 20), b""):
                self.wfile.write(block)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Host)
print(server.server_port, flush=True)
server.serve_forever()
