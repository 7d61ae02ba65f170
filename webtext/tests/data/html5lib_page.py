# Parses each page with html5lib and prints, per page: "bom" when the bytes start with the
# UTF-8 byte-order mark (else "nobom"), the tag names of the head's elements, the body's
# text, and the text nodes of the element with id "t" (as repr), then "#end".
import sys
import html5lib

for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    print("bom" if data.startswith(b"\xef\xbb\xbf") else "nobom")
    doc = html5lib.parse(data, treebuilder="dom", namespaceHTMLElements=False)
    doc.normalize()
    head = doc.getElementsByTagName("head")[0]
    print("head", [c.tagName for c in head.childNodes if c.nodeType == c.ELEMENT_NODE])
    body = doc.getElementsByTagName("body")[0]

    def text(node):
        if node.nodeType == node.TEXT_NODE:
            return node.data
        return "".join(text(c) for c in node.childNodes)

    print("body", repr(text(body)))
    t = [e for e in doc.getElementsByTagName("*") if e.getAttribute("id") == "t"]
    if t:
        print("t", repr([c.data for c in t[0].childNodes if c.nodeType == c.TEXT_NODE]),
              len(t[0].childNodes))
    print("#end")
