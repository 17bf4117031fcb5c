#!/usr/bin/env python3
"""Relay between a database client and the tests' MariaDB server that loses one reply (127.0.0.1 only, Python
standard library only), as a network fault between a workstation and its server does.

Prints "PORT n" once it listens, then passes every connection on to --upstream-port and back, byte for byte, until
--lifetime seconds pass. The first statement whose text holds --marker (a text query, or the execution of a
statement prepared from such a text) reaches the server; the relay waits for the server's reply, drops it and
closes that connection, so that the client cannot tell whether the statement ran. Every later statement passes.
"""
import argparse
import selectors
import socket
import sys
import threading
import time

COM_QUERY = 0x03
COM_STMT_PREPARE = 0x16
COM_STMT_EXECUTE = 0x17

args = None
lock = threading.Lock()
dropped = [False]


def take_drop():
    """Whether this statement is the one whose reply is lost (only the first that asks)."""
    with lock:
        if dropped[0]:
            return False
        dropped[0] = True
        return True


class Connection:
    def __init__(self, client):
        self.client = client
        self.server = socket.create_connection(("127.0.0.1", args.upstream_port))
        self.pending = b""  # the client's bytes not yet split into packets
        self.armed = False  # a statement holding the marker was prepared on this connection
        self.dropping = False

    def client_packets(self, data):
        """The complete packets of the client's stream: 3 bytes of length, 1 of sequence, then the payload."""
        self.pending += data
        packets = []
        while len(self.pending) >= 4:
            size = int.from_bytes(self.pending[:3], "little")
            if len(self.pending) < 4 + size:
                break
            packets.append(self.pending[: 4 + size])
            self.pending = self.pending[4 + size :]
        return packets

    def marked(self, packet):
        payload = packet[4:]
        if not payload or dropped[0]:
            return False
        command = payload[0]
        if command == COM_STMT_PREPARE and args.marker in payload:
            self.armed = True
        if command == COM_QUERY and args.marker in payload:
            return take_drop()
        if command == COM_STMT_EXECUTE and self.armed:
            return take_drop()
        return False

    def run(self):
        selector = selectors.DefaultSelector()
        selector.register(self.client, selectors.EVENT_READ, "client")
        selector.register(self.server, selectors.EVENT_READ, "server")
        try:
            while time.time() < deadline:
                for key, _ in selector.select(timeout=0.5):
                    data = key.fileobj.recv(65536)
                    if not data:
                        return
                    if key.data == "server":
                        if self.dropping:
                            return  # the reply is lost with the connection
                        self.client.sendall(data)
                        continue
                    for packet in self.client_packets(data):
                        self.dropping = self.dropping or self.marked(packet)
                        self.server.sendall(packet)
        finally:
            selector.close()
            self.client.close()
            self.server.close()


def serve(client):
    try:
        Connection(client).run()
    except OSError:
        client.close()


def main():
    global args, deadline
    parser = argparse.ArgumentParser()
    parser.add_argument("--upstream-port", type=int, required=True)
    parser.add_argument("--marker", required=True)
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()
    args.marker = args.marker.encode("utf-8")
    deadline = time.time() + args.lifetime
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    listener.settimeout(0.5)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while time.time() < deadline:
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(client,), daemon=True).start()
    listener.close()
    sys.exit(0)


if __name__ == "__main__":
    main()
