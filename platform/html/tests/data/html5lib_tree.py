# Prints the tree that html5lib (the HTML5 parsing algorithm as browsers run it) builds
# for each file named on the command line: one line per node, two spaces of indent a
# level, element and attribute names in lower case, attributes in source order, text and
# comments quoted with backslash escapes; a line "#end" after each document.
import sys

import html5lib


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t').replace('"', '\\"') + '"'


def dump(node, depth, out):
    for child in node.childNodes:
        indent = '  ' * depth
        if child.nodeType == child.ELEMENT_NODE:
            attrs = ''.join(' %s=%s' % (name.lower(), quoted(value)) for name, value in child.attributes.items())
            out.append('%s<%s%s>' % (indent, child.tagName.lower(), attrs))
            dump(child, depth + 1, out)
        elif child.nodeType == child.TEXT_NODE:
            out.append(indent + quoted(child.data))
        elif child.nodeType == child.COMMENT_NODE:
            out.append(indent + '<!--' + quoted(child.data) + '-->')


def main():
    out = []
    for path in sys.argv[1:]:
        with open(path, encoding='utf-8') as f:
            document = html5lib.parse(f.read(), treebuilder='dom', namespaceHTMLElements=False)
        # As a browser's tree holds it: adjacent text is one node.
        document.normalize()
        dump(document, 0, out)
        out.append('#end')
    sys.stdout.write('\n'.join(out) + '\n')


main()
