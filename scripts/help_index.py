#!/usr/bin/env python3
"""The word indexes of the help set, and its check.

    help_index.py HELP_FOLDER            writes main/index.xml and main/glossary.xml
    help_index.py HELP_FOLDER --check SOURCE_ROOT
                                         fails when an index is out of date, a page of the
                                         map is missing, a help context of the program has
                                         no page, or a page or XML file does not parse

An index has the root "index" with one "file" element per page (attributes "title", "src"
relative to its folder's viewer path, "type" "Help" or "Glossary") whose "word" children
carry "value" (the lower-case word), "count" (its occurrences in the page's text) and
"titlecount" (in the page's title). Skip words are not indexed. Python standard library
only; html5lib is used for the page check when it is installed.
"""

import configparser
import html.parser
import os
import re
import sys
import xml.etree.ElementTree as ET

WORD = re.compile(r"\w+")
# Lines of the program's sources that name a help context, and the numbers on them.
CONTEXT_LINE = re.compile(r"help.?context|AddPage\(", re.IGNORECASE)
CONTEXT_ID = re.compile(r"\b([1-9][0-9]{3,4})\b")


class PageText(html.parser.HTMLParser):
    """The title and the visible body text of a page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title, self.body, self._where = "", [], []

    def handle_starttag(self, tag, attrs):
        self._where.append(tag)

    def handle_endtag(self, tag):
        while self._where and self._where.pop() != tag:
            pass

    def handle_data(self, data):
        if "script" in self._where or "style" in self._where:
            return
        if "title" in self._where:
            self.title += data
        elif "body" in self._where:
            self.body.append(data)


def read_page(path):
    parser = PageText()
    with open(path, encoding="utf-8") as page:
        parser.feed(page.read())
    return parser.title.strip(), " ".join(parser.body)


def skip_words(help_folder):
    path = os.path.join(help_folder, "window", "help-skipwords.txt")
    with open(path, encoding="utf-8") as lines:
        return {line.strip().lower() for line in lines if line.strip()}


def pages_of(folder):
    for base, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            if name.endswith(".htm"):
                yield os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/")


def build_index(folder, kind, skipped):
    root = ET.Element("index")
    for src in pages_of(folder):
        title, body = read_page(os.path.join(folder, src))
        counts, title_counts = {}, {}
        for word in WORD.findall(body.lower()):
            counts[word] = counts.get(word, 0) + 1
        for word in WORD.findall(title.lower()):
            title_counts[word] = title_counts.get(word, 0) + 1
        page = ET.SubElement(root, "file", title=title, src=src, type=kind)
        for word in sorted(set(counts) | set(title_counts)):
            if word in skipped or len(word) < 2:
                continue
            ET.SubElement(page, "word", value=word, count=str(counts.get(word, 0)),
                          titlecount=str(title_counts.get(word, 0)))
    ET.indent(root)
    return ET.tostring(root, encoding="unicode", xml_declaration=True) + "\n"


def indexes(help_folder):
    skipped = skip_words(help_folder)
    main = os.path.join(help_folder, "main")
    return {
        os.path.join(main, "index.xml"): build_index(main, "Help", skipped),
        os.path.join(main, "glossary.xml"): build_index(os.path.join(help_folder, "glossary"), "Glossary", skipped),
    }


def read_map(help_folder):
    parser = configparser.ConfigParser(comment_prefixes=(";",), interpolation=None)
    parser.optionxform = str
    parser.read(os.path.join(help_folder, "main", "helpmap.ini"), encoding="utf-8")
    return parser


def program_contexts(source_root):
    found = {}
    for top in ("lv", "presenters"):
        for base, _, names in os.walk(os.path.join(source_root, top)):
            if "/tests" in base.replace(os.sep, "/"):
                continue
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for line in source:
                        if CONTEXT_LINE.search(line):
                            for number in CONTEXT_ID.findall(line):
                                found.setdefault(int(number), os.path.relpath(path, source_root))
    return found


def check(help_folder, source_root):
    problems = []
    for path, text in indexes(help_folder).items():
        with open(path, encoding="utf-8") as stored:
            if stored.read() != text:
                problems.append(f"{path} is out of date: run scripts/help_index.py {help_folder}")
    help_map = read_map(help_folder)
    for section in ("Map", "Context"):
        for key, page in help_map.items(section) if help_map.has_section(section) else []:
            if not os.path.isfile(os.path.join(help_folder, "main", page)):
                problems.append(f"helpmap.ini [{section}] {key} names the missing page {page}")
    mapped = {int(key) for key in help_map["Map"]} if help_map.has_section("Map") else set()
    for context, where in sorted(program_contexts(source_root).items()):
        if context not in mapped:
            problems.append(f"help context {context} ({where}) has no page in helpmap.ini")
    for base, _, names in os.walk(help_folder):
        for name in names:
            path = os.path.join(base, name)
            if name.endswith((".xml", ".xsl")):
                try:
                    ET.parse(path)
                except ET.ParseError as error:
                    problems.append(f"{path}: {error}")
            elif name.endswith(".htm"):
                problems += check_page(path)
    return problems


def check_page(path):
    try:
        import html5lib
    except ImportError:
        return []
    with open(path, "rb") as page:
        parser = html5lib.HTMLParser(strict=True)
        try:
            parser.parse(page)
        except html5lib.html5parser.ParseError as error:
            return [f"{path}: {error}"]
    return []


def main(argv):
    if len(argv) == 2:
        for path, text in indexes(argv[1]).items():
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        return 0
    if len(argv) == 4 and argv[2] == "--check":
        problems = check(argv[1], argv[3])
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
