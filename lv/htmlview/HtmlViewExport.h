#pragma once
// Saving a view's page as a single-file web archive (".mht"). While the page is written
// out, the data source resolves the braced references that only the program can: a data
// storage of the document ("{name}") and a picture of a rich-text field (picture id, data
// item id, property, as the page protocol serves them); rotated-text fields, which only
// the designer draws, become PNG pictures in the page's parts folder.
//
// Each export writes the page and its parts into a private temporary folder of its own,
// which is removed with its contents whatever happens; the target is replaced safely and
// only when the archive was made (WriteWebArchive of lv/viewbase/PageExport.h).

#include <libxml/tree.h>

#include <string>

#include "groundwork/HtmlExport.h"
#include "lv/viewbase/PageExport.h"

class CDocument;

class CDataSourceAdapter : public IDataSource {
 public:
  explicit CDataSourceAdapter(CDocument* document) : m_document(document) {}
  // Text storages give their UTF-8 text, binary ones their bytes, pictures their decoded
  // bytes; 0 for anything that cannot be resolved.
  int GetData(const char16_t* key, void* buffer, int size) override;

 private:
  CDocument* m_document;  // not owned; may be null
};

// The conversion hook of the export: every rotated-text field with a display value and a
// size gets an "img" child showing it, "Text<n>.png" in the parts folder (n from 1).
void RotatedTextToPictures(xmlDoc* page, const char16_t* baseFolder, const char16_t* partsFolder);

// Writes the archive of the HTML (UTF-8) shown at pageUrl to the target, its page written
// by WritePageForBrowsers; false, with the target untouched, when the page, the archive or
// the target could not be written.
bool ExportHtmlAsMht(const std::u16string& target, const char16_t* pageUrl, IDataSource* dataSource,
                     const std::string& html, const HtmlPageCallback& convert = RotatedTextToPictures);

class THtmlView;
// The page a save writes: the selection with the page's head when asked for and there is
// one, else the whole page (UTF-8).
std::string SavedPageHtml(THtmlView& view, bool selectionOnly);
// The page (UTF-8) of the view written as a web page, or as a web archive, as a save-as
// writes it: its addresses read against the view's location, its braced references
// resolved from the document (none without one), and the page changed by `convert` before
// it is written (the web page by default as it is, the archive's with its rotated texts
// as pictures). True when the file was written.
bool WriteViewWebPage(THtmlView& view, CDocument* document, const std::u16string& target, const std::string& page,
                      const HtmlPageCallback& convert = nullptr);
bool WriteViewWebArchive(THtmlView& view, CDocument* document, const std::u16string& target, const std::string& page,
                         const HtmlPageCallback& convert = RotatedTextToPictures);
