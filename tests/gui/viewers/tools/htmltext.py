#!/usr/bin/env python3
"""The words of an HTML page as a reader sees them, by Python's own parser:
head, script, style, template and svg are dropped, character references are
decoded, and every tag that is not inline separates words. A list item
starts with the marker a reader of the page is shown ("* ", or "1. " in an
ordered list). Prints the text as UTF-8; the HTML viewer's tests compare it
with the viewer's plain text.

    htmltext.py PAGE.html
"""
import sys
from html.parser import HTMLParser

DROPPED = {"head", "script", "style", "template", "svg", "title"}
INLINE = {"a", "abbr", "acronym", "b", "bdi", "bdo", "big", "cite", "code", "data", "del", "dfn", "em", "font",
          "i", "ins", "kbd", "mark", "q", "s", "samp", "small", "span", "strike", "strong", "sub", "sup", "time",
          "tt", "u", "var"}


class Text(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skipping = []
        self.parts = []
        self.lists = []  # one counter per open list; None for an unordered one

    def handle_starttag(self, tag, attrs):
        if tag in DROPPED:
            self.skipping.append(tag)
            return
        if tag not in INLINE:
            self.parts.append(" ")
        if self.skipping:
            return
        if tag in ("ul", "ol"):
            self.lists.append(0 if tag == "ol" else None)
        elif tag == "li":
            if self.lists and self.lists[-1] is not None:
                self.lists[-1] += 1
                self.parts.append("%d. " % self.lists[-1])
            else:
                self.parts.append("* ")

    def handle_startendtag(self, tag, attrs):
        if tag not in INLINE:
            self.parts.append(" ")

    def handle_endtag(self, tag):
        if self.skipping and self.skipping[-1] == tag:
            self.skipping.pop()
        elif tag not in INLINE:
            self.parts.append(" ")
            if tag in ("ul", "ol") and self.lists and not self.skipping:
                self.lists.pop()

    def handle_data(self, data):
        if not self.skipping:
            self.parts.append(data)


def main():
    with open(sys.argv[1], "rb") as f:
        source = f.read().decode("utf-8", errors="replace")
    parser = Text()
    parser.feed(source)
    parser.close()
    sys.stdout.buffer.write(" ".join("".join(parser.parts).split()).encode("utf-8"))


if __name__ == "__main__":
    main()
