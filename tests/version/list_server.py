# A web server on 127.0.0.1:PORT with answers a version list should never be:
#   /endless   a chunked answer that never ends, as fast as it can be sent
#   /trickle   a chunked answer that never ends, a small chunk a tenth of a second
#   /huge      a Content-Length of 3 GB, then bytes as fast as they can be sent
#   /list      a small list with its length
# It prints "sent PATH" once a never-ending answer has sent its first bytes and
# "closed PATH" when the client closed the connection. Usage: list_server.py PORT
import http.server
import sys
import time

LIST = b"KivoMail\t4.1.2\r\n"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def say(self, what):
        print(what, self.path, flush=True)

    def do_GET(self):
        if self.path == "/list":
            self.send_response(200)
            self.send_header("Content-Length", str(len(LIST)))
            self.end_headers()
            self.wfile.write(LIST)
            return
        chunked = self.path in ("/endless", "/trickle")
        if not chunked and self.path != "/huge":
            self.send_error(404)
            return
        self.send_response(200)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(3 << 30))
        self.end_headers()
        block = b"KivoMail\t4.1.2\r\n" * (4 if self.path == "/trickle" else 4096)
        told = False
        try:
            while True:
                if chunked:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                else:
                    self.wfile.write(block)
                self.wfile.flush()
                if not told:
                    self.say("sent")
                    told = True
                if self.path == "/trickle":
                    time.sleep(0.1)
        except (BrokenPipeError, ConnectionResetError):
            self.say("closed")

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


Server(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
