#!/usr/bin/env python3
"""A local HTTPS update server for the tests, on 127.0.0.1.

Makes a test certificate authority and server certificates with the openssl
program in DIR, listens on several ports and prints one JSON line with them:
  good        TLS, certificate for 127.0.0.1 from the test authority
  wronghost   TLS, certificate from the test authority for another host name
  selfsigned  TLS, self-signed certificate for 127.0.0.1
  silent      accepts connections and never says anything
  plain       plain HTTP (the target of a redirect to HTTP)
Routes (every TLS port):
  POST /api/updates        the answer for the form's app_key from DIR/answers.json
                           ({"KEY": {...answer...}} or {"KEY": {"_status": 500}});
                           the request is kept in DIR/last-request.json
  GET  /files/NAME         DIR/files/NAME with its length
  GET  /nolength/NAME      the same without a length
  GET  /short/NAME         announces the whole length, sends half and closes
  GET  /stall/NAME         announces the whole length, sends half and goes silent
  GET  /endless            an answer that never ends
  GET  /status/N           status N
  GET  /redirect-plain/NAME  302 to the plain HTTP port
  GET  /redirect/N/NAME    N redirects in a row, then /files/NAME
Ends on SIGTERM or when its standard input closes.
"""
import http.server
import json
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

DIR = sys.argv[sys.argv.index("--dir") + 1]
PORTS = {}


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certificates():
    p = lambda name: os.path.join(DIR, name)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2",
            "-subj", "/CN=Zorvek Test Authority")
    for name, san in (("good", "IP:127.0.0.1,DNS:localhost"), ("other", "DNS:other.invalid")):
        openssl("req", *ec, "-keyout", p(name + ".key"), "-out", p(name + ".csr"),
                "-subj", "/CN=" + name)
        with open(p(name + ".ext"), "w") as f:
            f.write("subjectAltName=" + san + "\n")
        openssl("x509", "-req", "-in", p(name + ".csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                "-CAcreateserial", "-out", p(name + ".pem"), "-days", "2", "-extfile", p(name + ".ext"))
    openssl("req", "-x509", *ec, "-keyout", p("self.key"), "-out", p("self.pem"), "-days", "2",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_plain(self, status, body=b"", length=True, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file_bytes(self, name):
        path = os.path.join(DIR, "files", os.path.basename(name))
        with open(path, "rb") as f:
            return f.read()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with open(os.path.join(DIR, "last-request.json"), "w") as f:
            json.dump({"path": self.path, "body": body.decode("latin-1"),
                       "headers": [[k, v] for k, v in self.headers.items()]}, f)
        if self.path != "/api/updates":
            return self.send_plain(404)
        form = urllib.parse.parse_qs(body.decode("latin-1"))
        key = form.get("app_key", [""])[0]
        try:
            with open(os.path.join(DIR, "answers.json")) as f:
                answers = json.load(f)
        except (OSError, ValueError):
            answers = {}
        answer = answers.get(key, {})
        if "_status" in answer:
            return self.send_plain(answer["_status"], b"error")
        if "_raw" in answer:
            return self.send_plain(200, answer["_raw"].encode())
        self.send_plain(200, json.dumps(answer).encode(),
                        headers=[("Content-Type", "application/json")])

    def do_GET(self):
        parts = self.path.split("/")[1:]
        try:
            if parts[0] == "files":
                return self.send_plain(200, self.file_bytes(parts[1]))
            if parts[0] == "nolength":
                return self.send_plain(200, self.file_bytes(parts[1]), length=False)
            if parts[0] in ("short", "stall"):
                data = self.file_bytes(parts[1])
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                if parts[0] == "stall":
                    time.sleep(60)
                return
            if parts[0] == "endless":
                self.send_response(200)
                self.end_headers()
                chunk = b"x" * 65536
                while True:
                    self.wfile.write(chunk)
            if parts[0] == "status":
                return self.send_plain(int(parts[1]), b"status")
            if parts[0] == "redirect-plain":
                return self.send_plain(302, headers=[(
                    "Location", "http://127.0.0.1:%d/files/%s" % (PORTS["plain"], parts[1]))])
            if parts[0] == "redirect":
                n = int(parts[1])
                target = "/files/%s" % parts[2] if n <= 1 else "/redirect/%d/%s" % (n - 1, parts[2])
                return self.send_plain(302, headers=[("Location", target)])
        except (OSError, IndexError, ValueError):
            pass
        self.send_plain(404, b"not found")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up or refuse the certificate are what the tests do


def tls_server(cert):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(DIR, cert + ".pem"), os.path.join(DIR, cert + ".key"))
    server = Server(("127.0.0.1", 0), Handler)
    # The handshake happens in the request's thread, so that a client that
    # never finishes it holds up no one else.
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    return server


def silent_server():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    held = []

    def accept():
        while True:
            held.append(listener.accept()[0])

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def main():
    make_certificates()
    servers = {"good": tls_server("good"), "wronghost": tls_server("other"),
               "selfsigned": tls_server("self"), "plain": Server(("127.0.0.1", 0), Handler)}
    for name, server in servers.items():
        PORTS[name] = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
    PORTS["silent"] = silent_server()
    print(json.dumps(dict(PORTS, ca=os.path.join(DIR, "ca.pem"))), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
