# Reads each file named on the command line with python's html.parser and prints one line
# per file: the element nesting as "TAG(child child)", names in upper case, void elements
# bare. The markup must nest cleanly: an end tag that does not close the open element,
# or an element left open at the end, prints "unbalanced: ..." and the exit status is 1.
import sys
from html.parser import HTMLParser

VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'wbr'}


class Outline(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = []
        self.stack = [('', self.root)]
        self.fault = None

    def handle_starttag(self, tag, attrs):
        node = (tag.upper(), [])
        self.stack[-1][1].append(node)
        if tag not in VOID:
            self.stack.append(node)

    def handle_startendtag(self, tag, attrs):
        self.stack[-1][1].append((tag.upper(), []))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if len(self.stack) < 2 or self.stack[-1][0] != tag.upper():
            self.fault = self.fault or 'end tag %s inside %s' % (tag.upper(), self.stack[-1][0] or 'nothing')
            return
        self.stack.pop()


def text(nodes):
    return ' '.join(name + ('(' + text(kids) + ')' if kids else '') for name, kids in nodes)


def main():
    status = 0
    for path in sys.argv[1:]:
        parser = Outline()
        with open(path, encoding='utf-8') as f:
            parser.feed(f.read())
        parser.close()
        if len(parser.stack) > 1 and not parser.fault:
            parser.fault = '%s left open' % parser.stack[-1][0]
        if parser.fault:
            print('unbalanced: ' + parser.fault)
            status = 1
        else:
            print(text(parser.root))
    return status


sys.exit(main())
