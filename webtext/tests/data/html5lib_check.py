# Parses each page with html5lib and prints, per page: the text children of the element
# with id "t" (as repr), then the format elements inside check boxes and option groups,
# then the number of format elements elsewhere, then "#end".
import sys
import html5lib

FORMAT = {"font", "strong", "em", "u", "strike", "b", "i"}
CLEARED = {"font", "strong", "em", "u", "strike"}

for path in sys.argv[1:]:
    with open(path, "rb") as f:
        doc = html5lib.parse(f.read(), treebuilder="dom", namespaceHTMLElements=False)
    doc.normalize()  # the tree builder hands out a text token by token
    t = [e for e in doc.getElementsByTagName("*") if e.getAttribute("id") == "t"]
    if t:
        print(repr([c.data for c in t[0].childNodes if c.nodeType == c.TEXT_NODE]),
              len(t[0].childNodes))
    inside, outside = [], 0
    for e in doc.getElementsByTagName("*"):
        if e.tagName not in FORMAT:
            continue
        p, control = e.parentNode, None
        while p is not None and p.nodeType == p.ELEMENT_NODE:
            if p.getAttribute("clv:control") in ("check", "optiongroup"):
                control = p
                break
            p = p.parentNode
        if control is not None and e.tagName in CLEARED:
            inside.append(e.tagName)
        elif control is None:
            outside += 1
    print("inside", inside)
    print("outside", outside)
    print("#end")
