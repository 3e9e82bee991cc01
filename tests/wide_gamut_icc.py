#!/usr/bin/env python3
"""Writes a small ICC v2 RGB profile with ROMM-like wide-gamut primaries
(gamma 1.8, D50) to the file named, for photos made by the tests."""
import struct
import sys


def s15(value):
    return struct.pack('>i', int(round(value * 65536)))


def xyz(x, y, z):
    return b'XYZ ' + bytes(4) + s15(x) + s15(y) + s15(z)


def curve(gamma):
    return b'curv' + bytes(4) + struct.pack('>IH', 1, int(round(gamma * 256))) + bytes(2)


def desc(text):
    ascii = text.encode() + b'\0'
    return (b'desc' + bytes(4) + struct.pack('>I', len(ascii)) + ascii +
            struct.pack('>II', 0, 0) + struct.pack('>HB', 0, 0) + bytes(67))


def main(path):
    tags = [
        (b'desc', desc('kv test wide gamut')),
        (b'cprt', b'text' + bytes(4) + b'made by the tests\0'),
        (b'wtpt', xyz(0.9642, 1.0, 0.8249)),
        (b'rXYZ', xyz(0.7977, 0.2880, 0.0)),
        (b'gXYZ', xyz(0.1352, 0.7119, 0.0)),
        (b'bXYZ', xyz(0.0313, 0.0001, 0.8249)),
        (b'rTRC', curve(1.8)), (b'gTRC', curve(1.8)), (b'bTRC', curve(1.8)),
    ]
    table_end = 128 + 4 + 12 * len(tags)
    body, entries, at = b'', b'', table_end
    for signature, data in tags:
        data += bytes(-len(data) % 4)
        entries += signature + struct.pack('>II', at, len(data))
        body += data
        at += len(data)
    size = at
    header = (struct.pack('>I', size) + bytes(4) + struct.pack('>I', 0x02100000) + b'mntr' +
              b'RGB ' + b'XYZ ' + struct.pack('>6H', 2026, 1, 1, 0, 0, 0) + b'acsp' + bytes(4) +
              bytes(4) + bytes(4) + bytes(4) + bytes(8) + bytes(4) +
              s15(0.9642) + s15(1.0) + s15(0.8249) + bytes(4) + bytes(16) + bytes(28))
    assert len(header) == 128
    with open(path, 'wb') as out:
        out.write(header + struct.pack('>I', len(tags)) + entries + body)


main(sys.argv[1])
