#!/usr/bin/python3
"""Another user's program at the single-copy socket, for the tests (run as root).

  foreign_peer.py listen SOCKET OUT
      binds SOCKET (so that its file is root's), then as the user nobody listens there, takes
      connections and appends the number of bytes each sent to OUT, one a line
  foreign_peer.py connect SOCKET SETTINGS FILE
      as the user nobody, sends SOCKET a complete request to open FILE for the settings file
      SETTINGS, and prints what came back ("closed" when the connection ended without a byte)
"""
import os
import socket
import sys

NOBODY = 65534


def become_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def listen(path, out):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    # Opened first: nobody may not write there.
    log = open(out, "w", buffering=1)
    # The kernel takes the listener's user from the process that calls listen().
    become_nobody()
    server.listen(4)
    log.write("listening\n")
    while True:
        connection, _ = server.accept()
        received = b""
        connection.settimeout(3)
        try:
            while True:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                received += chunk
        except OSError:
            pass
        connection.close()
        log.write("%d\n" % len(received))


def connect(path, settings, file):
    # Encoded first: nobody may not be able to read the modules of this Python.
    request = (settings + "\0" + file).encode("utf-16-le")
    become_nobody()
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.settimeout(5)
    client.connect(path)
    # A program that drops the connection at once may do so before the request is sent.
    try:
        client.sendall(request)
        client.shutdown(socket.SHUT_WR)
        answer = client.recv(1)
    except OSError:
        answer = b""
    print(answer.decode() if answer else "closed")


if __name__ == "__main__":
    if sys.argv[1] == "listen":
        listen(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "connect":
        connect(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
