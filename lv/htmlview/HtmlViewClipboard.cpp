// Copy and paste of an HTML view. Copy writes HTML, text and a picture at once, and in
// design mode the private format that keeps form controls; paste takes the richest format
// the page accepts. Pictures that pasted HTML names are read as PastedPictures.h allows
// and stored in the view's document, or removed from the page.

#include <map>
#include <memory>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/Document.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/UnitConvert.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/DocumentData.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/htmlview/PastedPictures.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "webtext/dom/HtmlCollectors.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlConvert.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTableCopy.h"

using platform::ComPtr;

namespace {

// Moves content between an HTML view and the system clipboard, and turns pictures into PNG
// storages of the view's document. CopySelection renders a picture through the cell path or the
// browser path, builds the text and HTML strings, then hands everything to WriteCopiedFormats.
// Paste tries its formats in order until one reports success, and the helpers it calls insert
// through InsertHtmlAtSelection. Pasted pictures go through StorePastedImage, whose returned name
// is appended to this prefix to form the address that the page's images carry.
constexpr const char16_t* kPicturePrefix = u"zid://picture/";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string PngOf(const vcl::TGraphic& graphic) {
  const std::vector<uint8_t> png = graphic.Image().Encode(gfx::ImageFormat::Png);
  return {png.begin(), png.end()};
}

// The document's storages and pictures for the copy's conversion.
class TCopyDataSource : public IDataSource {
 public:
  explicit TCopyDataSource(CDocument* document) : m_document(document) {}
  int GetData(const char16_t* key, void* buffer, int size) override {
    return GetDocumentData(m_document, key, buffer, size);
  }

 private:
  CDocument* m_document;  // not owned; may be null
};

// An image leaves the page by having its outer HTML replaced with nothing. The pointers are
// borrowed from the collector that found them and are not released here.
void RemoveImages(const std::vector<IHTMLImgElement*>& images) {
  for (IHTMLImgElement* image : images)
    if (auto element = webtext::QueryAs<IHTMLElement>(image, IID_IHTMLElement))
      element->put_outerHTML(ATL::CComBSTR(u""));
}

}  // namespace

// Copy.

int THtmlView::RenderWidth() {
  // A print width wins over the measured content width, which wins over the browser control's own
  // width. With a print width of 0 and content measured at 640, the result is 640 whatever the
  // control's size.
  if (m_printWidth > 0) return m_printWidth;
  return m_pageContent.first > 0 ? m_pageContent.first : wbBrowser->Width();
}

// Returns a rendering of the selected cells, or null when no cell is selected. groupedText is
// filled only outside design mode and only if the table has merged cells; otherwise it stays as
// the caller passed it, and WriteCopiedFormats then uses the plain text.
std::unique_ptr<vcl::TBitmap> THtmlView::CopySelectedCells(IHTMLDocument2* document, std::u16string& groupedText) {
  TABLECELL_VECTOR cells;
  GetSelectedTableCells(cells, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
  // The cell pointers hold references that must be given back on each way out, including the early
  // return below. Being declared before the copy helpers, this guard is destroyed after them, so
  // the cells they refer to stay alive while they work.
  struct TRelease {
    TABLECELL_VECTOR& cells;
    ~TRelease() {
      for (IHTMLTableCell* cell : cells) cell->Release();
    }
  } release{cells};
  if (cells.empty()) return {};
  IHTMLTable* table = nullptr;
  GetContainingTable(cells.front(), &table);
  auto heldTable = ComPtr<IHTMLTable>::Adopt(table);
  auto tableElement = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  std::u16string cellHtml;
  // A single cell gives just its inner HTML, with no table around it. Two or more cells are
  // rebuilt as a table by walking the containing table with the cell list.
  if (cells.size() < 2) {
    ATL::CComBSTR inner;
    if (auto cell = webtext::QueryAs<IHTMLElement>(cells.front(), IID_IHTMLElement)) cell->get_innerHTML(&inner.m_str);
    // A cell without content can yield a null BSTR, which must not be assigned to a string.
    if (inner.m_str) cellHtml = inner.m_str;
  } else if (tableElement) {
    CHtmlTableCopy copy(&cells);
    IterateHtmlTable(tableElement.get(), &copy);
    cellHtml = copy.GetTableHtml();
  }
  // The byte order mark and the META charset both declare UTF-8, matching the ToUtf8 conversion of
  // the cells.
  std::string page(kUtf8Bom);
  page += "<html><head><META http-equiv=Content-Type content=\"text/html; charset=UTF-8\"></head><body><p>";
  page += platform::ToUtf8(cellHtml) + "</p></body></html>";
  CHtmlToBitmapCallback callback(m_designMode);
  auto picture = vcl::HtmlToBitmap(page, RenderWidth(), &callback);
  HtmlCopyToClipboard(page, 0, 0);
  if (!m_designMode && tableElement) {
    // Whether a merged cell exists is all that matters here, so the walk stops at the first one.
    CHtmlElemFindByAttribute merged(u"clv:merge-cells", u"true", /*stopAtFirst=*/true);
    IterateHtmlDocDown(tableElement.get(), &merged);
    if (merged.GetNumberOfElements() > 0) {
      CHtmlTableCopyGroupedTable grouped(cells);
      IterateHtmlTable(tableElement.get(), &grouped);
      groupedText = grouped.GetText();
    }
  }
  return picture;
}

std::unique_ptr<vcl::TBitmap> THtmlView::CopyThroughBrowser(IHTMLDocument2* document) {
  std::string selection;
  // The flag is tested first, so the selection is written out only when a picture of it is wanted.
  // If the flag is off or nothing could be written, control falls through to copying the whole
  // page.
  if ((GetRenderFlags() & kRenderSelectionPicture) && WriteSelectionToStream(selection, TSelectionHead::kWithHead)) {
    ExecCommand(IDM_COPY, 0);
    IHTMLElement* element = nullptr;
    QuerySelection(&element, nullptr);
    auto held = ComPtr<IHTMLElement>::Adopt(element);
    const bool picture = static_cast<bool>(webtext::QueryAs<IHTMLImgElement>(element, IID_IHTMLImgElement));
    CHtmlToBitmapCallback callback(m_designMode);
    // A selected image passes a layout width of 1, so the page's width plays no part in its
    // rendering; other selections use RenderWidth.
    return vcl::HtmlToBitmap(selection, picture ? 1 : RenderWidth(), &callback);
  }
  ExecCommand(IDM_SELECTALL, 0);
  ExecCommand(IDM_COPY, 0);
  // Selecting everything was only a means to copy the page, so the selection is dropped again
  // before rendering the browser's content.
  UnselectTxtRange(document);
  return vcl::HtmlToBitmap(wbBrowser, -1);
}

void THtmlView::CopySelection() {
  vcl::TCursorGuard busy;
  auto document = Document();
  if (!document) return;
  std::u16string groupedText;
  std::unique_ptr<vcl::TBitmap> picture;
  if (IsTableCellsSelected(document.get()))
    picture = CopySelectedCells(document.get(), groupedText);
  else if (webtext::QueryAs<IOleCommandTarget>(document.get(), IID_IOleCommandTarget))
    picture = CopyThroughBrowser(document.get());
  // The text and both HTML strings are complete before WriteCopiedFormats runs, because that call
  // clears the clipboard.
  std::string text;
  if (!HtmlToText(text, TTextSource::kClipboard)) text.clear();
  TCopyDataSource source(GetDocument());
  std::string html, privateHtml;
  CHtmlConvertForCopy(CHtmlConvertForCopy::cmControlsToText, nullptr, &source).Convert(html);
  // A second, separate conversion: this mode resets ids instead of turning controls to text.
  // Outside design mode the string stays empty and its format is not written.
  if (m_designMode) CHtmlConvertForCopy(CHtmlConvertForCopy::cmResetIds, nullptr, &source).Convert(privateHtml);
  WriteCopiedFormats(picture.get(), groupedText, text, html, privateHtml);
}

void THtmlView::WriteCopiedFormats(const vcl::TBitmap* picture, const std::u16string& groupedText,
                                   const std::string& text, const std::string& html, const std::string& privateHtml) {
  vcl::TClipboard& clipboard = vcl::Clipboard();
  // One open clipboard session spans the clearing and all the formats, so they arrive together as
  // one copy.
  clipboard.Open();
  clipboard.Clear();
  if (picture && !picture->Empty()) clipboard.SetBitmap(picture->Image());
  if (!groupedText.empty()) {
    const auto* units = reinterpret_cast<const std::uint8_t*>(groupedText.data());
    // The buffer is sized in bytes and each char16_t takes two, so 5 units give 10 bytes.
    clipboard.SetBuffer(vcl::CF_UNICODETEXT, {units, units + groupedText.size() * 2});
  } else {
    clipboard.SetBuffer(vcl::CF_UNICODETEXT, Bytes(text));
  }
  clipboard.SetBuffer(m_cfHtml, Bytes(html));
  if (m_designMode) clipboard.SetBuffer(m_cfPrivateHtml, Bytes(privateHtml));
  clipboard.Close();
}

std::string THtmlView::RenderedPage(ERenderScope scope) {
  std::string page;
  if (scope == ERenderScope::kSelection)
    WriteSelectionToStream(page, TSelectionHead::kWithHead);
  else
    SaveDocumentToStream(page, false);
  return page;
}

std::unique_ptr<vcl::TBitmap> THtmlView::RenderBitmap(ERenderScope scope) {
  // Shown where the view shows it, so that its pictures are found.
  CHtmlToBitmapCallback callback(m_designMode);
  return vcl::HtmlToBitmap(RenderedPage(scope), RenderWidth(), &callback, wbBrowser ? wbBrowser->LocationURL() : u"");
}

// Paste.

void THtmlView::Paste() {
  vcl::TCursorGuard busy;
  auto document = Document();
  if (!document) return;
  const vcl::TClipboard& clipboard = vcl::Clipboard();
  // Affects only the text step of the rich branch: with this format present, blanks are kept and
  // dashes escaped.
  const bool session = clipboard.HasFormat(m_cfSession);
  if (m_designMode || IsInsideRichEdit(document.get())) {
    bool pasted = false;
    // Each later step runs only if the earlier ones left pasted false, so HTML is preferred to
    // text, text to a bitmap, and a bitmap to a metafile.
    if (clipboard.HasFormat(m_cfPrivateHtml) || clipboard.HasFormat(m_cfHtml)) pasted = PasteHtml();
    if (!pasted && clipboard.HasFormat(vcl::CF_UNICODETEXT))
      pasted = PasteText(session ? EBlanks::kKeep : EBlanks::kCollapse, ELineBreaks::kBreak,
                         session ? EDashes::kEscape : EDashes::kKeep);
    if (!pasted && clipboard.HasFormat(vcl::CF_DIB)) pasted = PasteBitmap();
    if (!pasted) PasteMetafile();
  } else if (clipboard.HasFormat(vcl::CF_UNICODETEXT)) {
    PasteText(EBlanks::kKeep, ELineBreaks::kBlank, EDashes::kKeep);
  } else if (clipboard.HasFormat(m_cfHtml) || clipboard.HasFormat(m_cfPrivateHtml)) {
    // A page's field takes plain text; a copy that brought formatted text alone (some
    // spreadsheets and browsers) is refused with a word, not in silence.
    ShowBalloonHintForControl(LoadLvString(IDS_PASTE_FORMATTED_ONLY), bkError, wbBrowser);
  }
  // Runs after a refused or fruitless paste too; only a missing document skips it.
  DoAfterPaste();
}

// Returns false only when CanPasteHtml rejects the fragment, which lets Paste go on to text and
// pictures.
bool THtmlView::PasteHtml() {
  std::string fragment;
  HtmlPasteFromClipboard(fragment);
  const std::u16string html = platform::FromUtf8(fragment);
  if (!CanPasteHtml(u"<html><body>" + html + u"</body></html>")) return false;
  auto document = Document();
  {
    // The inner scope keeps this unit alive across the insertion, the width reset, the picture
    // storing and DoAfterInsertHtml, and ends it before the return.
    CHtmlUndoRedo unit(document.get(), u"");
    ComPtr<IHTMLElement> target = PasteTarget();
    IHTMLElement* selected = nullptr;
    QuerySelection(&selected, nullptr);
    auto heldSelected = ComPtr<IHTMLElement>::Adopt(selected);
    CHtmlDragDropHandler handler(m_designMode, this, selected ? EReplaceControl::kYes : EReplaceControl::kNo);
    if (target && handler.CanInsert(html, target.get())) {
      InsertHtmlAtSelection(html, EReplaceControl::kYes);
      CHtmlResetCtrlWidth widths;
      IterateHtmlDocDown(target.get(), &widths);
      StorePastedPictures(document.get());
    }
    DoAfterInsertHtml();
  }
  return true;
}

// The selected element; for a text selection the range's parent element, or its parent
// when the parent's text ends before the selection starts.
ComPtr<IHTMLElement> THtmlView::PasteTarget() {
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  QuerySelection(&element, &range);
  auto heldRange = ComPtr<IHTMLTxtRange>::Adopt(range);
  if (element || !range) return ComPtr<IHTMLElement>::Adopt(element);
  IHTMLElement* parent = nullptr;
  range->parentElement(&parent);
  auto heldParent = ComPtr<IHTMLElement>::Adopt(parent);
  if (!parent) return {};
  IHTMLTxtRange* over = nullptr;
  CreateTxtRange(parent, &over);
  auto heldOver = ComPtr<IHTMLTxtRange>::Adopt(over);
  LONG order = 0;
  // An order of -1 means the parent's text ends before the selection starts. If it ends at 10 and
  // the selection starts at 12, the grandparent is returned; if the selection starts at 10 or
  // earlier, or the comparison fails, the parent stays.
  if (!over || FAILED(over->compareEndPoints(ATL::CComBSTR(u"EndToStart"), range, &order)) || order != -1)
    return heldParent;
  IHTMLElement* grand = nullptr;
  parent->get_parentElement(&grand);
  return ComPtr<IHTMLElement>::Adopt(grand);
}

// Walks the whole document, so images that were there before the paste are classified as well.
// Images are grouped by source: three that share one address cost one fetch and one storage, and
// all three get the same new address.
void THtmlView::StorePastedPictures(IHTMLDocument2* document) {
  CHtmlSaveOffImgs images;
  IterateHtmlDoc(document, &images);
  for (const auto& [src, elements] : images.m_images) {
    switch (ClassifyPastedSource(src)) {
      case EPastedSource::kKeep: continue;
      case EPastedSource::kRemove: RemoveImages(elements); continue;
      // Leaves only the switch and goes on to the fetch below, whereas the continue statements
      // above move to the next source.
      case EPastedSource::kFetch: break;
    }
    const std::optional<std::string> bytes = FetchPastedPicture(ClipImageSource(src));
    const std::u16string name = bytes ? StorePastedImage(*bytes) : u"";
    // An empty name covers both a failed fetch and bytes that could not be stored; either way the
    // images are removed rather than left pointing at the original address.
    if (name.empty()) {
      RemoveImages(elements);
      continue;
    }
    const ATL::CComBSTR stored((kPicturePrefix + name).c_str());
    for (IHTMLImgElement* image : elements) image->put_src(stored);
  }
}

bool THtmlView::PasteText(EBlanks blanks, ELineBreaks lineBreaks, EDashes dashes) {
  const vcl::TClipboard& clipboard = vcl::Clipboard();
  if (!clipboard.HasFormat(vcl::CF_UNICODETEXT)) return false;
  std::u16string text = clipboard.AsText();
  // Clipboard text may carry data after its terminator, so it is cut at the first null: "ab", a
  // null and "cd" become "ab".
  if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  InsertHtmlAtSelection(
      HtmlEscape(text, blanks == EBlanks::kKeep, lineBreaks == ELineBreaks::kBreak, dashes == EDashes::kEscape),
      EReplaceControl::kYes);
  return true;
}

bool THtmlView::PasteBitmap() {
  const std::optional<gfx::Bitmap> bitmap = vcl::Clipboard().GetBitmap();
  // False here lets Paste try the metafile instead.
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return false;
  const std::vector<uint8_t> png = bitmap->Encode(gfx::ImageFormat::Png);
  InsertPicture(std::string(png.begin(), png.end()));
  return true;
}

bool THtmlView::PasteMetafile() {
  vcl::TMetafile metafile;
  if (!vcl::Clipboard().GetMetafile(metafile)) return false;
  // Metafile sizes come in hundredths of a millimetre. A width of 2540 is 25.4 mm, one inch, or
  // about 96 pixels at 96 dots per inch; the cast drops any fraction.
  const int width =
      static_cast<int>(ConvertToUnit(metafile.MMWidth() / 100.0, CUnitConvert::Millimeters, CUnitConvert::PixelsX));
  const int height =
      static_cast<int>(ConvertToUnit(metafile.MMHeight() / 100.0, CUnitConvert::Millimeters, CUnitConvert::PixelsY));
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf16bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas().StretchDraw({0, 0, width, height}, metafile);
  InsertPicture(PngOf(bitmap));
  return true;
}

void THtmlView::InsertPictureFile(const std::u16string& path) {
  vcl::TPicture picture;
  picture.LoadFromFile(path);
  if (!picture.Graphic()) return;
  // A bitmap is encoded as it is. Other kinds of graphic are first drawn onto a 16-bit bitmap of
  // the picture's size, since PngOf encodes from an image.
  if (dynamic_cast<const vcl::TBitmap*>(picture.Graphic())) return InsertPicture(PngOf(*picture.Graphic()));
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf16bit);
  bitmap.SetSize(picture.Width(), picture.Height());
  bitmap.Canvas().Draw(0, 0, *picture.Graphic());
  InsertPicture(PngOf(bitmap));
}

void THtmlView::InsertPicture(std::string_view bytes) {
  const std::u16string name = StorePastedImage(bytes);
  InsertHtmlAtSelection(u"<img src=\"" + std::u16string(kPicturePrefix) + name + u"\">", EReplaceControl::kYes);
}

// A text range takes precedence and receives the HTML in place of its content. A selected element
// is replaced whole, and only with kYes; with neither a range nor an element, nothing happens.
void THtmlView::InsertHtmlAtSelection(const std::u16string& html, EReplaceControl replace) {
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  QuerySelection(&element, &range);
  auto heldElement = ComPtr<IHTMLElement>::Adopt(element);
  auto heldRange = ComPtr<IHTMLTxtRange>::Adopt(range);
  const ATL::CComBSTR text(html.c_str());
  if (range) {
    // The caret goes after what came in, so that typing, or the next piece, follows it.
    if (SUCCEEDED(range->pasteHTML(text))) range->select();
  } else if (element && replace == EReplaceControl::kYes)
    element->put_outerHTML(text);
}

// Stores the bytes under a fresh GUID, braces included, and returns that name. The result is empty
// when there are no bytes, no document or no storage collection, and callers can test for that.
std::u16string THtmlView::StorePastedImage(std::string_view bytes) {
  CDataStorages* storages = GetDocument() ? GetDocument()->GetStorages() : nullptr;
  if (bytes.empty() || !storages) return {};
  const std::u16string name = groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false);
  auto storage = std::make_unique<CDataStorage>();
  storage->SetName(name.c_str());
  storage->SetBinary(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  // The collection takes over the raw pointer, so name and content are set beforehand, while the
  // unique_ptr still owns the storage.
  storages->Add(storage.release());
  return name;
}
