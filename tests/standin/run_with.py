#!/usr/bin/env python3
"""Runs a command with stand-in servers of its own beside it.

    run_with.py --webservice -- tools/wine-run program.exe --gtest_filter=...

Each run starts fresh servers on free ports of 127.0.0.1, tells the command
their ports through the environment (OSTRANE_STANDIN_WEBSERVICE_PORT) and
stops them when the command ends, so that concurrent runs never share a
server, a script or a file. The exit status is the command's.

The test build uses it as the emulator of the loopback test programs: every
test process gets its own stand-in (Wine hands the environment to Windows
programs).
"""

import argparse
import os
import subprocess
import sys
import threading

import marketdata
import webservice

# One entry per kind of stand-in: (option, environment variable, server maker).
STANDINS = [
    ("webservice", "OSTRANE_STANDIN_WEBSERVICE_PORT", webservice.make_server),
    ("marketdata", "OSTRANE_STANDIN_MARKETDATA_PORT", marketdata.make_server),
]


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option, variable, _ in STANDINS:
        parser.add_argument(f"--{option}", action="store_true", help=f"start one, its port in {variable}")
    parser.add_argument("--verbose", action="store_true", help="log the servers' requests to standard error")
    parser.add_argument("command", nargs=argparse.REMAINDER, help="-- the command and its arguments")
    args = parser.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    environment = dict(os.environ)
    servers = []
    for option, variable, make_server in STANDINS:
        if getattr(args, option):
            server = make_server(0, args.verbose)
            threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
            servers.append(server)
            environment[variable] = str(server.server_address[1])
            environment.update(getattr(server, "environment", {}))
    try:
        return subprocess.call(command, env=environment)
    finally:
        for server in servers:
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    sys.exit(main())
