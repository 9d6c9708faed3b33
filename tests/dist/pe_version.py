#!/usr/bin/python3
"""Prints the version resource of a Windows executable, one line each: the fixed file and product
versions, then "<language> <key> <value>" for the version strings of every language block.
Uses Debian's python3-pefile, hence the system Python.

Usage: pe_version.py FILE.exe
"""
import sys

import pefile


def dotted(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def main():
    pe = pefile.PE(sys.argv[1], fast_load=True)
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        sys.exit(f"{sys.argv[1]}: no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0]
    print("fixed FileVersion", dotted(fixed.FileVersionMS, fixed.FileVersionLS))
    print("fixed ProductVersion", dotted(fixed.ProductVersionMS, fixed.ProductVersionLS))
    for info in pe.FileInfo[0]:
        if info.Key != b"StringFileInfo":
            continue
        for table in info.StringTable:
            for key in (b"FileVersion", b"ProductVersion"):
                value = table.entries.get(key, b"(none)").decode()
                print(table.LangID.decode(), key.decode(), value)


if __name__ == "__main__":
    main()
