#!/usr/bin/env python3
"""Packs files into a zip that is the same byte for byte from the same inputs: the entries in
the order given, each with the same fixed time and no owner or mode of the build machine.

Usage: make_zip.py OUTPUT.zip EPOCH_SECONDS NAME=PATH...
"""
import sys
import time
import zipfile


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    output, epoch, entries = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    # Zip times are local and have two-second steps; UTC keeps them the same on every machine.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for entry in entries:
            name, path = entry.split("=", 1)
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix mode bits in the entry
            info.external_attr = 0
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
