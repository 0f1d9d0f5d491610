"""Start-up and life cycle shared by the stand-in servers.

Every stand-in listens on 127.0.0.1 only. It reports its port on standard
output ("port N") and, when asked, in a port file; with --background it
detaches itself (its own session, standard streams to a log file or
/dev/null) so that a test fixture can start it and go on; --stop ends the
server whose process id a --pid-file holds; --idle-exit ends a server that
has seen no request for that many seconds, so that a forgotten one does not
linger.
"""

import argparse
import os
import signal
import sys
import threading
import time

LOOPBACK = "127.0.0.1"


def add_common_arguments(parser: argparse.ArgumentParser) -> None:
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: a free port)")
    parser.add_argument("--port-file", help="write the port number to this file once listening")
    parser.add_argument("--pid-file", help="write the process id to this file (with --background or --stop)")
    parser.add_argument("--background", action="store_true", help="detach and return once listening")
    parser.add_argument("--log-file", help="standard output and error of a background server")
    parser.add_argument("--idle-exit", type=float, default=0, help="exit after this many seconds without requests")
    parser.add_argument("--stop", action="store_true", help="stop the server named by --pid-file and exit")
    parser.add_argument("--verbose", action="store_true", help="log every request to standard error")


def write_atomically(path: str, text: str) -> None:
    temporary = f"{path}.{os.getpid()}.tmp"
    with open(temporary, "w", encoding="ascii") as file:
        file.write(text)
    os.replace(temporary, path)


def remove_quietly(path) -> None:
    if path:
        try:
            os.remove(path)
        except FileNotFoundError:
            pass


def _alive(pid: int) -> bool:
    """False once the process has ended, also while it waits as a zombie
    for a parent that reaps slowly."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as file:
            return file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        pass
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def stop_server(pid_file: str) -> int:
    """Ends the server whose process id the file holds; 0 when it is gone."""
    try:
        with open(pid_file, encoding="ascii") as file:
            pid = int(file.read().strip())
    except (OSError, ValueError):
        return 0
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        remove_quietly(pid_file)
        return 0
    for _ in range(100):
        if not _alive(pid):
            remove_quietly(pid_file)
            return 0
        time.sleep(0.05)
    print(f"server {pid} did not stop", file=sys.stderr)
    return 1


def _detach(args) -> bool:
    """Forks; returns True in the detached child. The parent waits until
    the child reports its port, prints it and exits."""
    if not args.port_file:
        sys.exit("--background needs --port-file")
    remove_quietly(args.port_file)
    pid = os.fork()
    if pid == 0:
        os.setsid()
        log = open(args.log_file or os.devnull, "ab", buffering=0)
        null = open(os.devnull, "rb")
        os.dup2(null.fileno(), 0)
        os.dup2(log.fileno(), 1)
        os.dup2(log.fileno(), 2)
        sys.stdout = open(1, "w", buffering=1, closefd=False)
        sys.stderr = open(2, "w", buffering=1, closefd=False)
        return True
    for _ in range(200):
        if os.path.exists(args.port_file):
            with open(args.port_file, encoding="ascii") as file:
                print(f"port {file.read().strip()}", flush=True)
            sys.exit(0)
        finished, status = os.waitpid(pid, os.WNOHANG)
        if finished:
            sys.exit(f"server exited early (status {status})")
        time.sleep(0.05)
    sys.exit("server did not report its port")


class IdleWatch:
    """Shuts the server down after a stretch without requests."""

    def __init__(self, server, seconds: float):
        self.server = server
        self.seconds = seconds
        self.last = time.monotonic()
        self.lock = threading.Lock()

    def touch(self) -> None:
        with self.lock:
            self.last = time.monotonic()

    def start(self) -> None:
        if self.seconds > 0:
            threading.Thread(target=self._watch, daemon=True).start()

    def _watch(self) -> None:
        while True:
            time.sleep(min(1.0, self.seconds))
            with self.lock:
                idle = time.monotonic() - self.last
            if idle >= self.seconds:
                self.server.shutdown()
                return


def run(args, make_server) -> int:
    """Runs the server that make_server(port) builds until it is stopped.
    The server's handlers call server.idle_watch.touch() per request."""
    if args.stop:
        if not args.pid_file:
            sys.exit("--stop needs --pid-file")
        return stop_server(args.pid_file)
    if args.background and not _detach(args):
        return 0
    server = make_server(args.port)
    server.idle_watch = IdleWatch(server, args.idle_exit)
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown, daemon=True).start())
    port = server.server_address[1]
    if args.pid_file:
        write_atomically(args.pid_file, f"{os.getpid()}\n")
    if args.port_file:
        write_atomically(args.port_file, f"{port}\n")
    print(f"port {port}", flush=True)
    server.idle_watch.start()
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
        if args.background:
            remove_quietly(args.port_file)
            remove_quietly(args.pid_file)
    return 0
