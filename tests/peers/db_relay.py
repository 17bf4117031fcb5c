#!/usr/bin/env python3
"""Relay between a database client and the tests' MariaDB server that loses one reply and can drop the sessions
made after it (127.0.0.1 only, Python standard library only), as a network fault between a workstation and its
server does.

Prints "PORT n" once it listens, then passes every connection on to --upstream-port and back, byte for byte, until
--lifetime seconds pass. The first statement whose text holds --marker reaches the server, whether as a text query
or as the execution of a statement prepared from such a text; the relay waits for the server's reply, drops it and
closes that connection, so that the client cannot tell whether the statement ran. Every later statement passes,
except that with --close-at every session begun after that loss (every session, without --marker) is closed as soon
as it sends a statement holding that text, which never reaches the server: a link that fails each new login while
it is being set up, or that fails before the server runs the statement. With --whole, the statements are those
texts themselves ("COMMIT", and not "SET ... READ COMMITTED").

With --lose-request, it is the statement that is lost instead of its reply: the relay closes that connection as
the statement arrives, before it reaches the server (a COMMIT never delivered); --refuse-for counts from then.

With --hold, the lost reply is not followed by a close: the relay keeps that connection open and silent for that
many seconds (a link gone quiet, as a dropped VPN or Wi-Fi leaves it). The client giving up and closing its end
does not reach the server either: the server's end stays open, the server keeping the session, until the time is
up or the server ends the session itself. With
--refuse-for, every session begun within that many seconds after the loss is closed at once, before the server
greets it: a server out of reach for a while.

With --after, the marker counts only once a statement holding that text has passed, on any connection: the
COMMIT of the transaction that wrote it, and not of those before.

With --sessions-file, a line is added to that file for every session a client opens; with --max-sessions, the
sessions after that many are closed at once, so that a client that logs in without end soon stops.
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
dropped_at = [0.0]  # when the reply was lost
after_seen = [False]  # a statement holding --after has passed


def take_drop():
    """Whether this statement is the one whose reply is lost (only the first that asks)."""
    with lock:
        if dropped[0]:
            return False
        dropped[0] = True
        dropped_at[0] = time.time()
        return True


def refused_now():
    """Whether a session begun now is refused (the server out of reach since the loss)."""
    return args.refuse_for is not None and dropped[0] and time.time() < dropped_at[0] + args.refuse_for


def holds(payload, text, whole=False):
    """Whether a text query or a statement to prepare (command byte, then its text) is or holds the text."""
    if payload[0] not in (COM_QUERY, COM_STMT_PREPARE):
        return False
    statement = payload[1:]
    return statement == text if whole else text in statement


class Connection:
    def __init__(self, client):
        self.client = client
        self.server = socket.create_connection(("127.0.0.1", args.upstream_port))
        self.pending = b""  # the client's bytes not yet split into packets
        self.armed = False  # a statement holding the marker was prepared on this connection
        self.dropping = False
        self.late = dropped[0]  # begun after the lost reply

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

    def marked(self, payload):
        if dropped[0]:
            return False
        if args.after is not None and not after_seen[0]:
            after_seen[0] = holds(payload, args.after)
            return False
        if payload[0] == COM_STMT_PREPARE and holds(payload, args.marker, args.whole):
            self.armed = True
        if payload[0] == COM_QUERY and holds(payload, args.marker, args.whole):
            return take_drop()
        if payload[0] == COM_STMT_EXECUTE and self.armed:
            return take_drop()
        return False

    def closed_at(self, payload):
        return self.late and args.close_at is not None and holds(payload, args.close_at, args.whole)

    def run(self):
        selector = selectors.DefaultSelector()
        selector.register(self.client, selectors.EVENT_READ, "client")
        selector.register(self.server, selectors.EVENT_READ, "server")
        silent_until = None
        try:
            while time.time() < deadline and (silent_until is None or time.time() < silent_until):
                for key, _ in selector.select(timeout=0.5):
                    data = key.fileobj.recv(65536)
                    if not data and key.data == "client" and silent_until is not None:
                        selector.unregister(self.client)  # the close is lost on the dead link too
                        continue
                    if not data:
                        return
                    if key.data == "server":
                        if self.dropping and args.hold is None:
                            return  # the reply is lost with the connection
                        if self.dropping:
                            # the reply is lost, the connection stays open and says nothing more
                            silent_until = silent_until or time.time() + args.hold
                            continue
                        self.client.sendall(data)
                        continue
                    if silent_until is not None:
                        continue
                    for packet in self.client_packets(data):
                        payload = packet[4:]
                        if payload and self.closed_at(payload):
                            return
                        self.dropping = self.dropping or (bool(payload) and self.marked(payload))
                        if self.dropping and args.lose_request:
                            return  # the statement is lost with the connection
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


def count_session(sessions):
    """Notes one more session; whether it may go on."""
    if args.sessions_file:
        with open(args.sessions_file, "a") as notes:
            notes.write("session\n")
    return args.max_sessions is None or sessions <= args.max_sessions


def main():
    global args, deadline
    parser = argparse.ArgumentParser()
    parser.add_argument("--upstream-port", type=int, required=True)
    parser.add_argument("--marker")
    parser.add_argument("--whole", action="store_true")
    parser.add_argument("--close-at")
    parser.add_argument("--sessions-file")
    parser.add_argument("--max-sessions", type=int)
    parser.add_argument("--lose-request", action="store_true")
    parser.add_argument("--hold", type=float)
    parser.add_argument("--refuse-for", type=float)
    parser.add_argument("--after")
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()
    if args.marker is None:
        dropped[0] = True  # no reply to lose: every session counts as begun after the loss
    else:
        args.marker = args.marker.encode("utf-8")
    if args.close_at is not None:
        args.close_at = args.close_at.encode("utf-8")
    if args.after is not None:
        args.after = args.after.encode("utf-8")
    deadline = time.time() + args.lifetime
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    listener.settimeout(0.5)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    sessions = 0
    while time.time() < deadline:
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        sessions += 1
        if not count_session(sessions) or refused_now():
            client.close()
            continue
        threading.Thread(target=serve, args=(client,), daemon=True).start()
    listener.close()
    sys.exit(0)


if __name__ == "__main__":
    main()
