#!/usr/bin/env python3
"""Runs the whole stand-in exchange for the client: the market-data server
and the web service on 127.0.0.1, and writes the "config.ini" that points
the client at them.

    exchange.py --config RUNDIR/config.ini [--clock real] [--verbose]

The file holds section [Servers] with "qservers" (host:port of the
market-data server) and "tservers" (base URL of the web service, without a
trailing "/"), and section [Standin] with the market-data control URL, which
the client does not read. The ports of an existing file are taken again
when they are free, so a client started against the previous file still
finds the servers. It runs until SIGTERM or SIGINT, then stops both servers
and removes the file it wrote. Its output names the ports and, on the line
"demo USER PASSWORD", the account to log in with.
"""

import argparse
import configparser
import signal
import sys
import threading

import common
import marketdata
import webservice
import webservice_data


def previous_ports(path: str) -> dict:
    """Ports named by an earlier config.ini, 0 where there is none."""
    ports = {"marketdata": 0, "webservice": 0, "control": 0}
    parser = configparser.ConfigParser(interpolation=None)
    try:
        parser.read(path, encoding="utf-8")
        ports["marketdata"] = int(parser.get("Servers", "qservers", fallback="").split(",")[0].rsplit(":", 1)[1])
        ports["webservice"] = int(parser.get("Servers", "tservers", fallback="").split(",")[0].rsplit(":", 1)[1])
        ports["control"] = int(parser.get("Standin", "marketdata_control", fallback="").rstrip("/").rsplit(":", 1)[1])
    except (configparser.Error, IndexError, ValueError, OSError):
        pass
    return ports


def bind(make, port: int):
    """The server on the port asked for, or on a free one when that is taken."""
    if port:
        try:
            return make(port)
        except OSError:
            pass
    return make(0)


def config_text(marketdata_port: int, webservice_port: int, control_port: int) -> str:
    lines = [
        "[Servers]",
        f"qservers={common.LOOPBACK}:{marketdata_port}",
        f"tservers=http://{common.LOOPBACK}:{webservice_port}",
        "",
        "[Standin]",
        f"marketdata_control=http://{common.LOOPBACK}:{control_port}",
        "",
    ]
    return "\r\n".join(lines)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--config", required=True, help="path of the config.ini to write")
    parser.add_argument("--marketdata-port", type=int, default=0, help="market-data port (0: the previous or a free one)")
    parser.add_argument("--webservice-port", type=int, default=0, help="web-service port (0: the previous or a free one)")
    parser.add_argument("--verbose", action="store_true", help="log requests and command lines to standard error")
    marketdata.add_market_arguments(parser)
    parser.set_defaults(clock="trading")
    args = parser.parse_args(argv)

    earlier = previous_ports(args.config)
    web = bind(lambda port: webservice.make_server(port, args.verbose), args.webservice_port or earlier["webservice"])
    base_url = f"http://{common.LOOPBACK}:{web.server_address[1]}"
    version = {"url": f"{base_url}/download/ostrane-setup.exe", "latest": "2.0.5", "minimum": "1.0.0"}

    def make_market(port):
        control = args.control_port or earlier["control"]
        try:
            return marketdata.make_server(port, args.verbose, control, args.seed, args.clock, version)
        except OSError:
            if not control:
                raise
            return marketdata.make_server(port, args.verbose, 0, args.seed, args.clock, version)

    market = bind(make_market, args.marketdata_port or earlier["marketdata"])
    servers = [web, market]
    for server in servers:
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()

    text = config_text(market.server_address[1], web.server_address[1], market.control_address[1])
    common.write_atomically(args.config, text)
    print(f"marketdata {market.server_address[1]}", flush=True)
    print(f"control {market.control_address[1]}", flush=True)
    print(f"webservice {web.server_address[1]}", flush=True)
    print(f"demo {webservice_data.DEMO_USER} {webservice_data.DEMO_PASSWORD}", flush=True)

    stop = threading.Event()
    for signal_number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(signal_number, lambda *_: stop.set())
    while not stop.wait(1.0):
        pass
    for server in servers:
        server.shutdown()
        server.server_close()
    try:
        with open(args.config, encoding="ascii", newline="") as file:
            ours = file.read() == text
    except OSError:
        ours = False
    if ours:
        common.remove_quietly(args.config)
    return 0


if __name__ == "__main__":
    sys.exit(main())
