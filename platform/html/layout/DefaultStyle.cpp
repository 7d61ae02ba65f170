// The defaults follow the browser the pages were written for: the body keeps 15 pixels
// above and below and 10 at the sides, text is Times New Roman at 16 pixels, tables keep
// 2 pixels between cells and 1 inside them, and form controls sit in the line as boxes of
// their own: 13 px Arial, a 2 px inset border and 1 px of padding (push buttons 6 px at the
// sides, raised), check boxes 13 px square. A list inside a list takes no space above or
// below, and its bullets go from discs to circles to squares.
#include "platform/html/layout/DefaultStyle.h"

namespace html::layout {

const char* DefaultStyleSheet() {
  return R"CSS(
html { display: block; font-family: Times New Roman; font-size: 16px; font-weight: normal;
  font-style: normal; color: black; }
head, script, style, title, meta, link, base, noscript, param, xml, col, colgroup { display: none; }
address, blockquote, body, center, dd, dir, div, dl, dt, fieldset, form, h1, h2, h3, h4, h5, h6,
  listing, menu, ol, p, plaintext, pre, ul, xmp { display: block; }
body { margin: 15px 10px 15px 10px; }
p, dl, multicol, blockquote { margin-top: 1em; margin-bottom: 1em; }
blockquote { margin-left: 40px; margin-right: 40px; }
center { text-align: center; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, ol, dir, menu { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a:link, a { color: #0000ff; text-decoration: underline; }
pre, xmp, plaintext, listing { white-space: pre; font-family: Courier New; font-size: 13px;
  margin-top: 1em; margin-bottom: 1em; }
tt, code, kbd, samp { font-family: Courier New; }
nobr { white-space: nowrap; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
small { font-size: smaller; }
big { font-size: larger; }
hr { display: block; height: 2px; border-width: 1px; border-style: inset; color: gray;
  margin: 7px auto 8px auto; }
img { display: inline-block; }
iframe { display: inline-block; width: 300px; height: 150px; border: 2px inset; }
table { display: table; border-collapse: separate; border-spacing: 2px; text-align: left;
  font-size: 16px; font-weight: normal; font-style: normal; white-space: normal; }
caption { display: table-caption; text-align: center; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
input, select, textarea, button { display: inline-block; font-family: Arial; font-size: 13px;
  border: 2px inset; padding: 1px; }
select { padding: 0; }
button, input[type="button"], input[type="submit"], input[type="reset"] { border-style: outset;
  padding: 1px 6px; }
input[type="checkbox"], input[type="radio"] { border: 0; padding: 0; margin: 3px 3px 3px 4px; }
textarea { font-family: Courier New; }
input[type="hidden"] { display: none; }
br { display: block; }
)CSS";
}

}  // namespace html::layout
