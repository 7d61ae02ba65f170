#!/usr/bin/python3
# Reads a file the program wrote for other programs with Debian's own readers, as another
# program would, and prints what it got:
#   docx PATH         the document's paragraphs (python3-docx), one a line
#   text PATH         a text file's text (UTF-16 with its byte-order mark, else UTF-8)
#   clipboard PATH    the text of the fragment of clipboard HTML (html5lib), cell by cell
#   picture PATH      "<width>x<height> <drawn pixels>" (PIL), drawn: darker than light grey
#   shows SHOT PIC    "True" when the screenshot draws at least half as many dark pixels
#                     as the picture has (a broken picture draws only its small mark)
#   unpack MHT FOLDER the archive's parts as python's email module reads them, written into
#                     FOLDER where their locations put them beside the page; prints the
#                     page's path
import sys


def drawn(path):
    from PIL import Image

    image = Image.open(path)
    image.load()
    return image.size, sum(1 for p in image.convert("L").getdata() if p < 200)


kind = sys.argv[1]
if kind == "docx":
    import docx

    print("\n".join(p.text for p in docx.Document(sys.argv[2]).paragraphs))
elif kind == "text":
    data = open(sys.argv[2], "rb").read()
    print(data.decode("utf-16") if data.startswith(b"\xff\xfe") else data.decode("utf-8-sig"))
elif kind == "clipboard":
    import html5lib

    text = open(sys.argv[2], "rb").read().decode("utf-8")
    text = text[text.index("<!--StartFragment-->") : text.index("<!--EndFragment-->")]
    tree = html5lib.parseFragment(text, namespaceHTMLElements=False)
    cell = lambda c: "".join(x.text or "" for x in c.iter() if not str(x.tag).startswith("<"))
    print("\n".join("|".join(cell(c) for c in row.iter("td")) for row in tree.iter("tr")))
elif kind == "picture":
    (width, height), dark = drawn(sys.argv[2])
    print(f"{width}x{height} {dark}")
elif kind == "shows":
    _, shot = drawn(sys.argv[2])
    _, picture = drawn(sys.argv[3])
    print(picture > 0 and 2 * shot >= picture, shot, picture)
elif kind == "unpack":
    import email
    import email.policy
    import os
    from urllib.parse import unquote, urlsplit

    archive = email.message_from_binary_file(open(sys.argv[2], "rb"), policy=email.policy.compat32)
    parts = [p for p in archive.walk() if not p.is_multipart()]
    page = next(p for p in parts if p.get_content_type() == "text/html")
    base = os.path.dirname(unquote(urlsplit(page.get("Content-Location", "")).path))
    folder = sys.argv[3]

    def place(part, name):
        path = os.path.normpath(os.path.join(folder, name))
        if not path.startswith(os.path.normpath(folder) + os.sep):
            return  # a part outside the page's folder is not placed
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "wb").write(part.get_payload(decode=True) or b"")
        return path

    print(place(page, "page.htm"))
    for part in parts:
        location = unquote(urlsplit(part.get("Content-Location", "")).path)
        if part is not page and location:
            place(part, os.path.relpath(location, base or "/"))
