# Parses each page with html5lib and prints, per page, a line "control <tag>" for each
# element that carries "clv:control", followed by one line "<name>\t<value>" for each of
# its "clv:" attributes and a line "text\t<text>" with its text content; then "#end".
import sys

import html5lib


def text_of(node):
    if node.nodeType == node.TEXT_NODE:
        return node.data
    return "".join(text_of(child) for child in node.childNodes)


for path in sys.argv[1:]:
    with open(path, "rb") as f:
        doc = html5lib.parse(f.read(), treebuilder="dom", namespaceHTMLElements=False)
    for element in doc.getElementsByTagName("*"):
        if not element.hasAttribute("clv:control"):
            continue
        print("control", element.tagName)
        for i in range(element.attributes.length):
            attribute = element.attributes.item(i)
            if attribute.name.startswith("clv:"):
                print(attribute.name + "\t" + attribute.value)
        print("text\t" + text_of(element))
    print("#end")
