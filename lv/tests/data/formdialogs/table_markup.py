# Reads each page with python's html.parser and prints, per page, one line
# "<tag>\t<name>\t<value>" for each attribute of every "table" and "select" start tag
# (values as the parser decoded them), then "#end".
import sys
from html.parser import HTMLParser


class Tables(HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag in ("table", "select"):
            for name, value in attrs:
                print(tag + "\t" + name + "\t" + (value or ""))


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        Tables(convert_charrefs=True).feed(f.read())
    print("#end")
