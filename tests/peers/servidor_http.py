"""What the local HTTP(S) test peers share: a threaded server whose TLS handshake, when it has a context, runs
in each connection's own thread (a client that stalls or refuses the certificate never holds up the accepting
loop and the clients behind it), and a quiet HTTP/1.1 handler that hands every method to handle_any."""
import http.server
import ssl


class Servidor(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def finish_request(self, request, client_address):
        if self.context is None:
            super().finish_request(request, client_address)
            return
        try:
            conexao = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            super().finish_request(conexao, client_address)
        finally:
            conexao.close()


class ManipuladorBase(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        self.handle_any()

    def do_POST(self):
        self.handle_any()

    def do_PUT(self):
        self.handle_any()
