# A web server on 127.0.0.1:PORT that serves one text only to the user
# "family" with the password "secret" (HTTP basic authentication); every
# other request gets 401 with its challenge. Usage: auth_server.py PORT
import base64
import http.server
import sys

EXPECTED = "Basic " + base64.b64encode(b"family:secret").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.headers.get("Authorization") != EXPECTED:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="station"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = b"KivoMail\t4.1.2\r\n"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
