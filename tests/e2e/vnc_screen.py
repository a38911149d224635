"""The analyzer's screen over VNC as a touch panel and an operator's eyes use it: taps are pointer
presses and releases at screen coordinates, and the screen is read back as a PNG. Enough of the RFB
protocol (versions 3.3 to 3.8, no authentication, raw pixels) for the program's own VNC platform."""

import socket
import struct
import time
import zlib


class VncScreen:
    def __init__(self, port, host="127.0.0.1", timeout=60):
        end = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.create_connection((host, port), timeout=30)
                break
            except OSError:
                if time.monotonic() > end:
                    raise
                time.sleep(0.2)
        version = self._read(12)
        minor = int(version[8:11])
        self.sock.sendall(b"RFB 003.%03d\n" % min(minor, 8))
        if minor >= 7:
            count = self._read(1)[0]
            types = self._read(count)
            if 1 not in types:
                raise RuntimeError("the VNC server wants authentication: %r" % types)
            self.sock.sendall(b"\x01")
            if minor >= 8 and struct.unpack(">I", self._read(4))[0] != 0:
                raise RuntimeError("the VNC server refused the connection")
        elif struct.unpack(">I", self._read(4))[0] != 1:
            raise RuntimeError("the VNC server wants authentication")
        self.sock.sendall(b"\x01")  # shared
        self.width, self.height = struct.unpack(">HH", self._read(4))
        self._read(16)
        self._read(struct.unpack(">I", self._read(4))[0])
        # 32 bits a pixel, little-endian, red in bits 16-23; raw rectangles only.
        self.sock.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        self.sock.sendall(struct.pack(">BxHi", 2, 1, 0))
        self.pixels = bytearray(self.width * self.height * 4)

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("the VNC server closed the connection")
            data += chunk
        return data

    def _pointer(self, buttons, x, y):
        self.sock.sendall(struct.pack(">BBHH", 5, buttons, x, y))

    def tap(self, x, y, hold=0.05):
        """A finger down and up at (x, y)."""
        self._pointer(0, x, y)
        self._pointer(1, x, y)
        time.sleep(hold)
        self._pointer(0, x, y)

    def grab(self):
        """The whole screen now: a full update is asked for and read."""
        self.sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, self.width, self.height))
        while True:
            kind = self._read(1)[0]
            if kind == 0:
                break
            if kind == 2:  # bell
                continue
            if kind == 3:  # server cut text
                self._read(3)
                self._read(struct.unpack(">I", self._read(4))[0])
                continue
            raise RuntimeError("unexpected VNC message %d" % kind)
        self._read(1)
        for _ in range(struct.unpack(">H", self._read(2))[0]):
            x, y, w, h, encoding = struct.unpack(">HHHHi", self._read(12))
            if encoding != 0:
                raise RuntimeError("unexpected VNC encoding %d" % encoding)
            data = self._read(w * h * 4)
            for row in range(h):
                start = ((y + row) * self.width + x) * 4
                self.pixels[start:start + w * 4] = data[row * w * 4:(row + 1) * w * 4]

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return self.pixels[i + 2], self.pixels[i + 1], self.pixels[i]

    def save_png(self, path):
        self.grab()
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(self.pixel(x, y))

        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))

    def close(self):
        self.sock.close()
