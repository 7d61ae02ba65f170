"""Prints, for each HTML file named on the command line, the text that a browser shows for
it (html5lib's tree, every text node in document order), one line per file, and the
count of elements of each of the tags "a", "tr" and "td"."""
import sys

import html5lib

for path in sys.argv[1:]:
    with open(path, "rb") as page:
        tree = html5lib.parse(page.read(), namespaceHTMLElements=False)
    body = tree.find("body")
    text = "".join(body.itertext()) if body is not None else ""
    counts = {tag: len(tree.findall(".//" + tag)) for tag in ("a", "tr", "td")}
    print("text " + " ".join(text.split()))
    print("counts a=%(a)d tr=%(tr)d td=%(td)d" % counts)
