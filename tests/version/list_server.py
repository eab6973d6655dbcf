# A web server on 127.0.0.1:PORT with answers a version list should never be:
#   /endless   a chunked answer that never ends, as fast as it can be sent
#   /trickle   a chunked answer that never ends, a small chunk a tenth of a second
#   /huge      a Content-Length of 3 GB, then bytes as fast as they can be sent
#   /bomb      a list packed with gzip: 4 MB that unpack to 2 GiB, with its length
#   /list      a small list with its length
# It prints "sent PATH" once a never-ending answer has sent its first bytes and
# "closed PATH" when the client closed the connection. Usage: list_server.py PORT
import http.server
import struct
import sys
import time
import zlib

LIST = b"KivoMail\t4.1.2\r\n"


def bomb(copies):
    """A gzip member whose deflate data repeats one fully flushed block of a
    megabyte of list lines: small to send, huge once unpacked."""
    block = LIST * 65536
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = packer.compress(block) + packer.flush(zlib.Z_FULL_FLUSH)
    again = packer.compress(block) + packer.flush(zlib.Z_FULL_FLUSH)
    crc = 0
    for _ in range(copies):
        crc = zlib.crc32(block, crc)
    return (b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff" + first + again * (copies - 1)
            + packer.flush(zlib.Z_FINISH) + struct.pack("<II", crc, (len(block) * copies) & 0xFFFFFFFF))


BOMB = bomb(2048)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def say(self, what):
        print(what, self.path, flush=True)

    def do_GET(self):
        if self.path == "/bomb":
            self.send_response(200)
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(BOMB)))
            self.end_headers()
            try:
                self.wfile.write(BOMB)
                self.say("sent")
                self.wfile.flush()
                # The client closes once it has had enough.
                self.rfile.read(1)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.say("closed")
            return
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
