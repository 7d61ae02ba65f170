#pragma once
// Saving an HTML view as a stand-alone web page: one XHTML file and, beside it, the
// "thicket" folder (the page's name without its extension followed by "_files") holding the
// pictures, style sheets and scripts that the page refers to, with the references
// rewritten to point into it.

#include <libxml/tree.h>

#include <functional>
#include <string>

// Data kept inside the open project (pictures served under "zid://").
class IDataSource {
 public:
  virtual ~IDataSource() = default;
  // With a null buffer: the number of bytes of the key's data; otherwise the number of
  // bytes copied into the buffer (at most size). 0 for a key that is unknown.
  virtual int GetData(const char16_t* key, void* buffer, int size) = 0;
};

// Called with the parsed page, the folder of the page to write (with its final separator)
// and the thicket name, before the page is written; empty for none.
using HtmlPageCallback = std::function<void(_xmlDoc* doc, const char16_t* pageFolder, const char16_t* thicketName)>;

namespace groundwork {

// "Report_files" for ".../Report.htm", "a.b_files" for ".../a.b.htm", "page_files" for
// ".../page". No page shares its folder with another: when a page beside it (another
// ".htm", ".html", ".xhtml", ".xht" or ".shtml" file) refers into that folder (also one
// saved when folders were named from the text before the first dot), the folder is the
// whole name and "_files" ("a.htm_files"), then that with "(2)", "(3)" and so on.
std::u16string GetHtmlThicketName(const char16_t* pagePath);
// Creates the thicket folder beside the page (and every missing folder above it) and
// returns the thicket name.
std::u16string CreateHtmlThicket(const char16_t* pagePath);

// Repairs the HTML (UTF-8) into XHTML and writes it to pagePath (UTF-8 XHTML with an XML
// declaration), with its references rewritten into the thicket folder:
// - "zid://<name>/<key>" pictures of img, link and script elements are fetched from the
//   data source and written as "<key>.png"; keys that hold a separator, ".." or a
//   control character are refused;
// - other references are taken as absolute paths, then as file URLs, then relative to the
//   folder of the page shown (`location`, a file URL or a path), a "\" read as "/" as a
//   browser reads it; only regular files of the element's kind are copied (pictures for
//   img, style sheets and icons for link, scripts for script); anything else keeps its
//   reference, as does a file that cannot be found;
// - the rewritten references are "<thicket>/<file name>" with the file name
//   percent-encoded; a different source whose file name is already taken in this export
//   gets "name-2.png", "name-3.png" and so on.
// Empty spans with attributes get one space. An empty thicket folder is removed. HTML
// that does not repair into XHTML leaves the disk unchanged. True when the page was
// written (through a safe replace).
bool SaveHtmlToFile(const char* html, const char16_t* location, IDataSource* dataSource, const char16_t* pagePath,
                    const HtmlPageCallback& callback);

}  // namespace groundwork
