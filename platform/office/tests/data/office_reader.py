#!/usr/bin/env python3
"""Reads a .docx or .pptx package back into plain lines, independently of the writer.

  office_reader.py check FILE   the package's structure: every part parses as XML, the
                                content types cover every part, every relationship's
                                target exists; prints "ok" or one line per fault
  office_reader.py word FILE    one line per paragraph of word/document.xml:
                                style|shown number|text|format|objects
  office_reader.py slides FILE  per slide in presentation order: its layout type, each
                                shape with its rectangle in points, its paragraphs with
                                their levels and run formats, then the notes

Text shows a line break as "\\n" and a tab as "\\t"; a format is "b", "u" or "bu".
"""

import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"


def rels_name(part):
    folder, name = posixpath.split(part)
    return posixpath.join(folder, "_rels", name + ".rels")


def relationships(z, part):
    """{id: (type suffix, target part name)} of a part ("" for the package)."""
    name = rels_name(part) if part else "_rels/.rels"
    if name not in z.namelist():
        return {}
    result = {}
    base = posixpath.dirname(part)
    for rel in ET.fromstring(z.read(name)).iter(PKG_REL + "Relationship"):
        target = posixpath.normpath(posixpath.join(base, rel.get("Target"))).lstrip("/")
        result[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], target)
    return result


def check(path):
    faults = []
    z = zipfile.ZipFile(path)
    names = z.namelist()
    if z.testzip() is not None:
        faults.append("bad CRC")
    types = ET.fromstring(z.read("[Content_Types].xml"))
    defaults = {d.get("Extension").lower() for d in types.iter(CT + "Default")}
    overrides = {o.get("PartName").lstrip("/") for o in types.iter(CT + "Override")}
    for name in names:
        if name.endswith(".xml") or name.endswith(".rels"):
            try:
                ET.fromstring(z.read(name))
            except ET.ParseError as error:
                faults.append("%s: %s" % (name, error))
        if name != "[Content_Types].xml" and name not in overrides and \
                name.rsplit(".", 1)[-1].lower() not in defaults:
            faults.append("no content type: " + name)
    for name in overrides:
        if name not in names:
            faults.append("override of a missing part: " + name)
    for name in names:
        if not name.endswith(".rels"):
            continue
        folder = posixpath.dirname(posixpath.dirname(name))
        source = posixpath.join(folder, posixpath.basename(name)[:-5]) if posixpath.basename(name) != ".rels" else ""
        if source and source not in names:
            faults.append("relationships of a missing part: " + name)
        for _, target in relationships(z, source).values():
            if target not in names:
                faults.append("%s: missing target %s" % (name, target))
    print("\n".join(faults) if faults else "ok")
    return 1 if faults else 0


def run_text(run):
    text = ""
    for child in run:
        if child.tag == W + "t":
            text += child.text or ""
        elif child.tag == W + "tab":
            text += "\\t"
        elif child.tag == W + "br" and child.get(W + "type") is None:
            text += "\\n"
    return text


def word_numbering(z):
    """{numId: [lvlText of each level]}"""
    if "word/numbering.xml" not in z.namelist():
        return {}
    root = ET.fromstring(z.read("word/numbering.xml"))
    abstract = {}
    for a in root.iter(W + "abstractNum"):
        abstract[a.get(W + "abstractNumId")] = [l.find(W + "lvlText").get(W + "val") for l in a.iter(W + "lvl")]
    return {n.get(W + "numId"): abstract[n.find(W + "abstractNumId").get(W + "val")] for n in root.iter(W + "num")}


def word(path):
    z = zipfile.ZipFile(path)
    numbering = word_numbering(z)
    counters = {}
    body = ET.fromstring(z.read("word/document.xml")).find(W + "body")
    for p in body.iter(W + "p"):
        style_element = p.find(W + "pPr/" + W + "pStyle")
        style = style_element.get(W + "val") if style_element is not None else "Normal"
        number = ""
        num = p.find(W + "pPr/" + W + "numPr")
        if num is not None:
            level = int(num.find(W + "ilvl").get(W + "val"))
            num_id = num.find(W + "numId").get(W + "val")
            count = counters.setdefault(num_id, [0] * 9)
            count[level] += 1
            for deeper in range(level + 1, 9):
                count[deeper] = 0
            number = numbering[num_id][level]
            for k in range(9, 0, -1):
                number = number.replace("%" + str(k), str(count[k - 1]))
        text, bold, underline, objects = "", False, False, []
        if p.find(W + "pPr/" + W + "pageBreakBefore") is not None:
            objects.append("break before")
        for r in p.iter(W + "r"):
            if r.find(W + "br[@" + W + "type='page']") is not None:
                objects.append("break")
            extent = r.find(".//{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}extent")
            if extent is not None:
                objects.append("picture %gx%g" % (int(extent.get("cx")) / 12700, int(extent.get("cy")) / 12700))
            piece = run_text(r)
            if piece:
                text += piece
                bold = bold or r.find(W + "rPr/" + W + "b") is not None
                u = r.find(W + "rPr/" + W + "u")
                underline = underline or (u is not None and u.get(W + "val") != "none")
        form = ("b" if bold else "") + ("u" if underline else "")
        print("|".join([style, number, text, form, ",".join(objects)]))
    return 0


def rectangle(shape):
    xfrm = shape.find(".//" + A + "xfrm")
    if xfrm is None:
        return "inherited"
    off, ext = xfrm.find(A + "off"), xfrm.find(A + "ext")
    values = [int(off.get("x")), int(off.get("y")), int(ext.get("cx")), int(ext.get("cy"))]
    return " ".join("%g" % (v / 12700) for v in values)


def run_format(rpr):
    if rpr is None:
        return ""
    form = ("b" if rpr.get("b") in ("1", "true") else "") + ("u" if rpr.get("u") not in (None, "none") else "")
    return "^" + form if form else ""


def paragraphs(shape, indent):
    """One line per paragraph: its level and its runs; an empty paragraph shows the format
    of its end."""
    lines = []
    for p in shape.iter(A + "p"):
        ppr = p.find(A + "pPr")
        level = int(ppr.get("lvl", "0")) + 1 if ppr is not None else 1
        runs = [(r.find(A + "t").text or "") + run_format(r.find(A + "rPr")) for r in p.iter(A + "r")]
        if not runs:
            runs = [run_format(p.find(A + "endParaRPr"))]
        lines.append("%s%d: %s" % (indent, level, " + ".join(runs)))
    return lines


def shapes(tree, indent):
    lines = []
    for shape in tree:
        if shape.tag == P + "sp":
            ph = shape.find(".//" + P + "ph")
            kind = (ph.get("type", "obj") if ph is not None else "shape")
            lines.append("%s%s %s" % (indent, kind, rectangle(shape)))
            lines.extend(paragraphs(shape, indent + "  "))
        elif shape.tag == P + "pic":
            lines.append("%spicture %s" % (indent, rectangle(shape)))
    return lines


def slides(path):
    z = zipfile.ZipFile(path)
    main = relationships(z, "")
    presentation = [t for kind, t in main.values() if kind == "officeDocument"][0]
    rels = relationships(z, presentation)
    root = ET.fromstring(z.read(presentation))
    for number, sld in enumerate(root.iter(P + "sldId"), 1):
        part = rels[sld.get(R + "id")][1]
        slide_rels = relationships(z, part)
        layout = [t for kind, t in slide_rels.values() if kind == "slideLayout"][0]
        print("slide %d %s" % (number, ET.fromstring(z.read(layout)).get("type")))
        tree = ET.fromstring(z.read(part)).find(P + "cSld/" + P + "spTree")
        print("\n".join(shapes(tree, "  ")))
        for kind, target in slide_rels.values():
            if kind == "notesSlide":
                notes = ET.fromstring(z.read(target)).find(P + "cSld/" + P + "spTree")
                for shape in notes.iter(P + "sp"):
                    ph = shape.find(".//" + P + "ph")
                    if ph is not None and ph.get("type") == "body":
                        print("  notes")
                        print("\n".join(paragraphs(shape, "    ")))
    return 0


if __name__ == "__main__":
    command, path = sys.argv[1], sys.argv[2]
    sys.exit({"check": check, "word": word, "slides": slides}[command](path))
