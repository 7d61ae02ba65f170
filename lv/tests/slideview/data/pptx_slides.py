"""Prints each slide of a .pptx: its layout's type, its title text and every picture's
offset and extent in EMU, as the package stores them."""
import sys
import zipfile
import xml.etree.ElementTree as ET

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def relationships(z, part):
    folder, _, name = part.rpartition("/")
    path = (folder + "/" if folder else "") + "_rels/" + name + ".rels"
    out = {}
    for rel in ET.fromstring(z.read(path)).iter(REL + "Relationship"):
        target = rel.get("Target")
        if not target.startswith("/"):
            parts = (folder.split("/") if folder else []) + target.split("/")
            stack = []
            for piece in parts:
                if piece == "..":
                    stack.pop()
                elif piece not in ("", "."):
                    stack.append(piece)
            target = "/".join(stack)
        out[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], target.lstrip("/"))
    return out


def main(path):
    z = zipfile.ZipFile(path)
    presentation = [t for kind, t in relationships(z, "").values() if kind == "officeDocument"][0]
    rels = relationships(z, presentation)
    for number, sld in enumerate(ET.fromstring(z.read(presentation)).iter(P + "sldId"), 1):
        part = rels[sld.get(R + "id")][1]
        layout = [t for kind, t in relationships(z, part).values() if kind == "slideLayout"][0]
        tree = ET.fromstring(z.read(part)).find(P + "cSld/" + P + "spTree")
        titles = []
        for shape in tree.iter(P + "sp"):
            ph = shape.find(".//" + P + "ph")
            if ph is not None and ph.get("type") in ("title", "ctrTitle"):
                titles.append("".join(t.text or "" for t in shape.iter(A + "t")))
        print("slide %d %s %s" % (number, ET.fromstring(z.read(layout)).get("type"),
                                  "title=" + titles[0] if titles else "untitled"))
        for pic in tree.iter(P + "pic"):
            off, ext = pic.find(".//" + A + "off"), pic.find(".//" + A + "ext")
            print("  picture %s %s %s %s" % (off.get("x"), off.get("y"), ext.get("cx"), ext.get("cy")))
        placeholders = [s for s in tree.iter(P + "sp") if s.find(".//" + P + "ph") is not None]
        print("  shapes %d" % len(placeholders))


if __name__ == "__main__":
    main(sys.argv[1])
