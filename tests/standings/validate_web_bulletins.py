#!/usr/bin/python3
"""Checks the web bulletins with independent parsers: the page with html5lib (any parse error
fails), the JSON with Python's json module.

  validate_web_bulletins.py PAGE.html DATA.json PLAIN.txt EXPECTED.json

PLAIN.txt is the plain bulletin in UTF-8: the page must show the same picture. EXPECTED.json
is what the JSON must hold.
"""
import json
import sys

import html5lib


def fail(why):
    print("FAILED: " + why)
    sys.exit(1)


def check_page(path, plain_path):
    with open(path, "rb") as f:
        raw = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        document = parser.parse(raw, transport_encoding=None)
    except Exception as error:  # html5lib raises ParseError on the first error
        fail("%s is not valid HTML5: %s" % (path, error))
    if parser.documentEncoding != "utf-8":
        fail("the page's encoding is %s" % parser.documentEncoding)
    for element in document.iter():
        tag = element.tag if isinstance(element.tag, str) else ""
        if tag in ("script", "iframe", "object", "embed", "img", "link", "form", "base"):
            fail("the page holds a <%s>" % tag)
        for name, value in element.attrib.items():
            if name.lower().startswith("on") or "javascript:" in value.lower():
                fail("the page holds an attribute %s=%r" % (name, value))
    pre = document.find(".//pre")
    if pre is None:
        fail("no <pre>")
    rows = "".join(pre.itertext()).lstrip("\n").rstrip("\n").split("\n")
    with open(plain_path, encoding="utf-8") as f:
        plain = f.read().replace("\r\n", "\n").split("\n")
    if len(rows) != len(plain):
        fail("the page has %d rows, the plain bulletin %d" % (len(rows), len(plain)))
    for number, (shown, expected) in enumerate(zip(rows, plain), 1):
        if len(shown) != 79:
            fail("row %d of the page is %d columns wide" % (number, len(shown)))
        # The plain bulletin leaves out column 79 and trailing spaces.
        if shown[:78].rstrip() != expected.rstrip():
            fail("row %d differs:\n page:  %r\n plain: %r" % (number, shown, expected))
    return len(rows)


def check_data(path, expected_path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    if data != expected:
        fail("the JSON holds\n%s\nand not\n%s" % (json.dumps(data, indent=1), json.dumps(expected, indent=1)))
    return len(data["players"])


def main():
    page, data, plain, expected = sys.argv[1:5]
    rows = check_page(page, plain)
    players = check_data(data, expected)
    print("page of %d rows and JSON of %d players are valid" % (rows, players))


if __name__ == "__main__":
    main()
