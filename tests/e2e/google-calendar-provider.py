# A loopback server that plays Google's sign-in and Calendar API for the end-to-end scripts, at
# the paths Nolt sends them to when NOLT_CALENDAR_SERVICE_ORIGIN names it ("/<service host>/<path>"):
# the authorization page (which sends the browser straight back to the redirect address with a
# code and the request's state), the token endpoint (the client secret "e2e-client-secret", one
# code and one refresh token accepted),
# the calendar list (one primary calendar), that calendar's events (one meeting an hour from
# now, its title given) and the revocation endpoint. Every request's method and path is logged.
# Prints its port, then serves.
#   google-calendar-provider.py <request log> <meeting title>
import datetime, http.server, json, sys, urllib.parse

log = open(sys.argv[1], "a", buffering=1)
title = sys.argv[2]
SCOPES = ("https://www.googleapis.com/auth/calendar.calendarlist.readonly "
          "https://www.googleapis.com/auth/calendar.events.readonly")


def stamp(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


class Provider(http.server.BaseHTTPRequestHandler):
    def reply(self, status, body, headers=()):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def authorized(self):
        return self.headers.get("Authorization", "") == "Bearer e2e-access-token"

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        log.write(f"GET {url.path}\n")
        if url.path == "/accounts.google.com/o/oauth2/v2/auth":
            back = query["redirect_uri"][0] + "/?" + urllib.parse.urlencode({"code": "e2e-code", "state": query["state"][0]})
            self.send_response(302)
            self.send_header("Location", back)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if not self.authorized():
            return self.reply(401, {"error": {"code": 401}})
        if url.path == "/www.googleapis.com/calendar/v3/users/me/calendarList":
            return self.reply(200, {"items": [{"id": "ada@example.com", "summary": "Ada", "primary": True,
                                               "accessRole": "owner"}]})
        if url.path == "/www.googleapis.com/calendar/v3/calendars/ada%40example.com/events":
            start = datetime.datetime.now(datetime.timezone.utc).replace(minute=0, second=0, microsecond=0)
            start += datetime.timedelta(hours=1)
            return self.reply(200, {"items": [{"id": "budget", "status": "confirmed", "summary": title,
                                               "start": {"dateTime": stamp(start)},
                                               "end": {"dateTime": stamp(start + datetime.timedelta(minutes=30))}}]})
        self.reply(404, {"error": {"code": 404}})

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        form = urllib.parse.parse_qs(self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode())
        log.write(f"POST {url.path} {form.get('grant_type', form.get('token', ['']))[0]}\n")
        if url.path == "/oauth2.googleapis.com/revoke":
            return self.reply(200, {})
        if url.path != "/oauth2.googleapis.com/token":
            return self.reply(404, {"error": "not_found"})
        grant = form.get("grant_type", [""])[0]
        if form.get("client_secret") != ["e2e-client-secret"]:
            return self.reply(401, {"error": "invalid_client"})
        if (grant == "authorization_code" and form.get("code") == ["e2e-code"] and form.get("code_verifier")) or \
                (grant == "refresh_token" and form.get("refresh_token") == ["e2e-refresh-token"]):
            return self.reply(200, {"access_token": "e2e-access-token", "refresh_token": "e2e-refresh-token",
                                    "expires_in": 3600, "scope": SCOPES, "token_type": "Bearer"})
        self.reply(400, {"error": "invalid_grant"})

    def log_message(self, *args): pass


server = http.server.HTTPServer(("127.0.0.1", 0), Provider)
print(server.server_port, flush=True)
server.serve_forever()
