#!/usr/bin/python3
"""Answers for the capture worker's tests, from tshark's dissection of the same file.

  tshark_streams.py streams FILE    one line per IPv4 stream, grouped the analyzer's way (source address,
                                    destination address, IP protocol + (dport + sport * 65536) * 256 mod 2^32):
                                    src dst sport dport packets wire_bytes avg_captured first last avg_gap_ms
  tshark_streams.py payload FILE SRC SPORT DST DPORT
                                    the RTP payload bytes of that stream, concatenated, as hex
"""
import subprocess
import sys


def fields(path, extra, names):
    cmd = ["tshark", "-r", path, "-T", "fields", "-E", "separator=\t"] + extra
    for n in names:
        cmd += ["-e", n]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        yield dict(zip(names, line.split("\t")))


def first(value):
    return value.split(",")[0] if value else ""


def streams(path):
    names = ["frame.time_epoch", "frame.len", "frame.cap_len", "ip.src", "ip.dst", "ip.proto",
             "tcp.srcport", "tcp.dstport", "udp.srcport", "udp.dstport", "sctp.srcport", "sctp.dstport"]
    table = {}
    order = []
    for f in fields(path, [], names):
        src, dst, proto = first(f["ip.src"]), first(f["ip.dst"]), first(f["ip.proto"])
        if not src:
            continue
        proto = int(proto)
        sport = first(f["tcp.srcport"] or f["udp.srcport"] or f["sctp.srcport"]) or "0"
        dport = first(f["tcp.dstport"] or f["udp.dstport"] or f["sctp.dstport"]) or "0"
        sport, dport = int(sport), int(dport)
        if proto == 1:
            sport = dport = 1  # ICMP carries placeholder ports
        key = (proto + (dport + sport * 65536) * 256) % 2**32
        ident = (src, dst, key, sport, dport, proto)
        t = float(f["frame.time_epoch"])
        s = table.get(ident)
        if s is None:
            s = table[ident] = {"packets": 0, "bytes": 0, "cap": 0, "first": t, "last": t}
            order.append(ident)
        s["packets"] += 1
        s["bytes"] += int(f["frame.len"])
        s["cap"] += int(f["frame.cap_len"])
        s["last"] = t
    for ident in order:
        s = table[ident]
        gap = 0.0 if s["packets"] < 2 else (s["last"] - s["first"]) * 1000.0 / (s["packets"] - 1)
        print("\t".join(str(x) for x in (ident[0], ident[1], ident[3], ident[4], s["packets"], s["bytes"],
                                         s["cap"] // s["packets"], "%.6f" % s["first"], "%.6f" % s["last"],
                                         "%.6f" % gap)))


def payload(path, src, sport, dst, dport):
    names = ["ip.src", "udp.srcport", "ip.dst", "udp.dstport", "rtp.payload"]
    out = []
    for f in fields(path, ["-o", "rtp.heuristic_rtp:TRUE", "-Y", "rtp"], names):
        if (f["ip.src"], f["udp.srcport"], f["ip.dst"], f["udp.dstport"]) == (src, sport, dst, dport):
            out.append(f["rtp.payload"].replace(":", ""))
    print("\n".join(out))


if __name__ == "__main__":
    if sys.argv[1] == "streams":
        streams(sys.argv[2])
    else:
        payload(*sys.argv[2:7])
