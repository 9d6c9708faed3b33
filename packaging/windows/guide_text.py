#!/usr/bin/env python3
"""Renders the user sections of README.ja.md as the plain-text guide of the Windows download.

The guide is made from the README at build time, so there is one text to keep. Windows' Notepad
reads it right as UTF-8 with a byte order mark and CR LF line ends. The sections for developers
start at the marker line below and are left out.

Usage: guide_text.py README.ja.md OUTPUT
"""
import re
import sys

DEVELOPER_MARKER = "<!-- developer sections: not in the guide of the download -->"


def link(match):
    text, target = match.group(1), match.group(2)
    return text if text == target else f"{text} ({target})"


def inline(text):
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", link, text)
    text = re.sub(r"\*\*(.+?)\*\*", r"\1", text)
    return text.replace("`", "")


def render(markdown):
    lines = markdown.splitlines()
    try:
        lines = lines[: lines.index(DEVELOPER_MARKER)]
    except ValueError:
        sys.exit("guide_text.py: the developer marker line is missing from the README")
    out = []
    for line in lines:
        heading = re.match(r"^(#+)\s+(.*)$", line)
        if heading:
            level, title = len(heading.group(1)), inline(heading.group(2))
            if level == 1:
                out += [title, "=" * 40]
            elif level == 2:
                out.append("■ " + title)
            else:
                out.append("◆ " + title)
            continue
        if line.startswith("<!--"):
            continue
        if line.startswith("    "):  # a command or a file name: kept as it is
            out.append(line)
            continue
        out.append(re.sub(r"^(\s*)- ", r"\1・", inline(line)))
    while out and not out[-1].strip():
        out.pop()
    return "\r\n".join(l.rstrip() for l in out) + "\r\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8") as source:
        text = render(source.read())
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as guide:
        guide.write(text)


if __name__ == "__main__":
    main()
