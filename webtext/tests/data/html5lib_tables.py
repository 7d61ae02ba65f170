# Parses each page with html5lib and prints, for its first table (nested tables are not
# looked into): per row the number of cells, the columns the row's cells and the row
# spans reaching down from rows above cover, and the cells' texts; then the attributes
# of the table and of each row, then "#end".
import sys
import html5lib


def text(node):
    if node.nodeType == node.TEXT_NODE:
        return node.data
    return "".join(text(c) for c in node.childNodes)


def rows_of(table):
    rows = []
    for section in table.childNodes:
        if section.nodeType != section.ELEMENT_NODE:
            continue
        if section.tagName == "tr":
            rows.append(section)
        elif section.tagName in ("thead", "tbody", "tfoot"):
            rows.extend(r for r in section.childNodes if r.nodeType == r.ELEMENT_NODE and r.tagName == "tr")
    return rows


for path in sys.argv[1:]:
    with open(path, "rb") as f:
        doc = html5lib.parse(f.read(), treebuilder="dom", namespaceHTMLElements=False)
    table = doc.getElementsByTagName("table")[0]
    reaching = []  # per pending row offset, columns covered by row spans from above
    attrs = sorted((k, v) for k, v in table.attributes.items())
    print("table", attrs)
    for row in rows_of(table):
        cells = [c for c in row.childNodes if c.nodeType == c.ELEMENT_NODE and c.tagName in ("td", "th")]
        below = reaching.pop(0) if reaching else 0
        width = below
        for c in cells:
            span = int(c.getAttribute("colspan") or 1)
            down = int(c.getAttribute("rowspan") or 1)
            width += span
            for k in range(down - 1):
                while len(reaching) <= k:
                    reaching.append(0)
                reaching[k] += span
        print("row", len(cells), width, [text(c) for c in cells],
              sorted((k, v) for k, v in row.attributes.items()))
    print("#end")
