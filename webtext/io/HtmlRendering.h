#pragma once
// Pages as pictures and as plain text, and the selection of a page as HTML. The pictures
// come from the browser layer (HtmlToBitmap draws a page, from a browser control or from
// markup in a hidden browser, HtmlRemoveScript takes the script blocks out first); the
// text is the page's with form controls and links replaced by what they show and the
// cells of a table row separated by one tab each. Hidden browsers live for one call.
// User-interface thread only.

#include <string>

#include "platform/html/mshtml/MsHtml.h"
#include "platform/webctl/HtmlPictures.h"

using vcl::HtmlRemoveScript;
using vcl::HtmlToBitmap;
using vcl::IHtmlToBitmapCallback;

// The text of the page; changes the document (its controls become text). Empty for a null
// document.
std::u16string HtmlToText(IHTMLDocument2* document);
enum class TTextSource { kStream, kClipboard };
// The text of the page in `stream` (UTF-8) or of the clipboard's "HTML Format": when it
// is not empty, `stream` becomes its UTF-16 code units and one UTF-16 NUL; otherwise false
// with `stream` untouched.
bool HtmlToText(std::string& stream, TTextSource source);
enum class TSelectionHead { kFragmentOnly, kWithHead };
// The selection's HTML in UTF-8 appended to `out`: selected cells as a table of their own,
// a selected control's outer HTML or the selected text's HTML; with kWithHead a whole page
// with the document's head. False, with `out` untouched, for a null document or an empty
// selection.
bool SaveSelectionToStream(IDispatch* document, std::string& out, TSelectionHead head);
