/*
 * Moves pages between bytes and MSHTML documents, and runs the hidden browser in which other code
 * converts them. The loading functions for strings and standard streams all end in the IStream
 * one, which hands the data to the document's IPersistStreamInit; the waiting variants return once
 * the document has finished loading. Both ways of saving share one helper that yields UTF-8 behind
 * a byte-order mark. TTempBrowser opens a blank page first, since there has to be a document
 * before anything can be loaded into it, and its clipboard path pastes, saves, puts the head back
 * and loads again.
 */
#include "webtext/io/HtmlStreams.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "groundwork/DebugHelper.h"
#include "groundwork/HttpUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlLoading.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeadStart =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:v=\"urn:schemas-microsoft-com:vml\">"
    "<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">";

// The saved page: byte-order mark, the root's outer HTML, the terminator asked for.
bool SavedPage(IHTMLDocument2* document, TSaveEnd end, std::string& bytes) {
  if (!document) return false;
  // Set before the HTML is read, because the bytes made below are UTF-8. Saving thus changes the
  // document's charset.
  document->put_charset(ATL::CComBSTR(u"UTF-8"));
  auto document3 = QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* root = nullptr;
  if (!document3 || FAILED(document3->get_documentElement(&root)) || !root) return false;
  ATL::CComBSTR outer;
  ComPtr<IHTMLElement>::Adopt(root)->get_outerHTML(&outer.m_str);
  if (outer.Length() == 0) return false;
  bytes.assign(kByteOrderMark);
  platform::AppendUtf8(bytes, webtext::BstrText(outer));
  if (end == TSaveEnd::kZeroByte) bytes.push_back('\0');
  return true;
}

// The inner HTML of the page's one HEAD; empty when it has none or several.
std::u16string HeadText(IDispatch* document) {
  // The walk goes on after the first HEAD, as the count has to tell one from several.
  CHtmlElemFindByTagName heads(u"HEAD", /*stopAtFirst=*/false);
  IterateHtmlDoc(document, &heads);
  if (heads.GetNumberOfElements() != 1) return {};
  IHTMLElement* found = nullptr;
  heads.GetElement(&found, 0);
  auto head = ComPtr<IHTMLElement>::Adopt(found);
  ATL::CComBSTR inner;
  if (!head || FAILED(head->get_innerHTML(&inner.m_str))) return {};
  return webtext::BstrText(inner);
}

// [start, end) of the text between "<HEAD>" and "</HEAD>" (any case); start is npos when
// there is no such text.
std::pair<std::size_t, std::size_t> HeadSpan(const std::u16string& page) {
  // Offsets found in the upper-case copy are used on `page`, so the copy must keep its length.
  std::u16string upper = platform::AsciiUpper(page);
  std::size_t open = upper.find(u"<HEAD>");
  std::size_t close = upper.find(u"</HEAD>");
  // The 6 is the length of "<HEAD>": in "<HTML><HEAD>ab</HEAD>" the tag is at 6 and the result is
  // 12 and 14. An empty head gives two equal offsets, not npos. A HEAD tag with attributes is not
  // matched.
  if (open == std::u16string::npos || close == std::u16string::npos || close < open + 6)
    return {std::u16string::npos, 0};
  return {open + 6, close};
}

}  // namespace

HRESULT InternetSetFeatureEnabled(unsigned long, unsigned long, int) { return E_FAIL; }

void NavigateAndWait(vcl::TCppWebBrowser* browser, const char16_t* url, VARIANT* flags) {
  if (!browser || !url) return;
  ATL::CComBSTR target(groundwork::HttpEncodeUrl(url).c_str());
  // An error VARIANT with this code is how Automation marks an argument as left out; `flags` is
  // passed on as given.
  VARIANT missing;
  platform::VariantInit(&missing);
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  VARIANT frame = missing, postData = missing, headers = missing;
  browser->Navigate(target.m_str, flags, &frame, &postData, &headers);
  WaitReadyStateComplete(browser);
}

void WaitReadyStateComplete(vcl::TCppWebBrowser* browser) {
  if (!browser) return;
  auto document = QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
  if (document) WaitReadyStateComplete(document.get());
}

bool LoadFromStream(IHTMLDocument2* document, IStream* stream) {
  auto persist = QueryAs<IPersistStreamInit>(document, IID_IPersistStreamInit);
  if (!persist || !stream) return false;
  return SUCCEEDED(persist->InitNew()) && SUCCEEDED(persist->Load(stream));
}

HRESULT LoadFromStream(IHTMLDocument2* document, std::string_view stream) {
  if (!document) return E_FAIL;
  // The text is copied into the memory stream, so the caller's view need not outlive the call.
  auto adapter = ComPtr<IStream>::Adopt(platform::CreateMemoryStream(std::string(stream)));
  return LoadFromStream(document, adapter.get()) ? S_OK : E_FAIL;
}

namespace {

// The whole of an input stream from offset 0; false when it cannot be read.
bool ReadWhole(std::istream& stream, std::string& bytes) {
  // A failed earlier read would leave the stream in a state in which seeking does nothing. A
  // stream that cannot seek reports a negative size and is refused below.
  stream.clear();
  stream.seekg(0, std::ios::end);
  std::streamoff size = stream.tellg();
  if (size < 0) return false;
  stream.seekg(0, std::ios::beg);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  stream.read(bytes.data(), size);
  return stream.gcount() == size;
}

}  // namespace

bool LoadFromStream(IHTMLDocument2* document, std::istream* stream) {
  std::string bytes;
  if (!document || !stream || !ReadWhole(*stream, bytes)) return false;
  return LoadFromStream(document, std::string_view(bytes)) == S_OK;
}

HRESULT LoadFromStreamAndWait(IHTMLDocument2* document, std::string_view stream) {
  if (!document) return E_FAIL;
  HRESULT loaded = LoadFromStream(document, stream);
  // The wait also follows a failed load; the result is that of the load alone.
  WaitReadyStateComplete(document);
  return loaded;
}

bool LoadFromStreamAndWait(IHTMLDocument2* document, std::istream* stream) {
  std::string bytes;
  if (!document || !stream || !ReadWhole(*stream, bytes)) return false;
  return LoadFromStreamAndWait(document, std::string_view(bytes)) == S_OK;
}

bool LoadFromStreamAndWait(IHTMLDocument2* document, IStream* stream) {
  if (!document || !stream) return false;
  bool loaded = LoadFromStream(document, stream);
  WaitReadyStateComplete(document);
  return loaded;
}

bool SaveToStream(IHTMLDocument2* document, std::ostream* out, TSaveEnd end) {
  std::string bytes;
  if (!out || !SavedPage(document, end, bytes)) return false;
  out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

HRESULT SaveToStream(IHTMLDocument2* document, std::string& out, TSaveEnd end) {
  // Built apart from `out`, so that a failure leaves the caller's string as it was.
  std::string bytes;
  if (!SavedPage(document, end, bytes)) return E_FAIL;
  out += bytes;
  return S_OK;
}

void GetHtmlHead(IDispatch* document, const std::string& body, std::string& out) {
  if (!QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2)) return;
  std::string page(kByteOrderMark);
  page += kHeadStart;
  platform::AppendUtf8(page, HeadText(document));
  page += "</head><body>";
  page += body;
  page += "</body></html>";
  // Overwrites from the front: a page of 300 bytes replaces a shorter `out` completely, but only
  // the first 300 bytes of one with 500, whose last 200 stay. Callers who want just the page pass
  // an empty string.
  out.replace(0, std::min(out.size(), page.size()), page);
}

TTempBrowser::TTempBrowser(int width) { CreateBrowser(width); }

TTempBrowser::~TTempBrowser() { delete m_browser; }

void TTempBrowser::CreateBrowser(int width) {
  m_browser = new vcl::TCppWebBrowser(nullptr);
  m_browser->SetVisible(true);
  // The control is visible as far as the program is concerned, but lies off the screen without
  // height. Its width still counts, as the page is laid out to it.
  m_browser->SetLeft(kOffscreenLeft);
  m_browser->SetHeight(0);
  if (vcl::Application && vcl::Application->MainForm()) m_browser->SetParent(vcl::Application->MainForm());
  m_browser->Show();
  m_browser->SetClientWidth(width);
  NavigateAndWait(m_browser, u"about:blank", nullptr);
}

IHTMLDocument2* TTempBrowser::Document() const {
  // The reference taken by the query ends with this statement, so the caller gets a borrowed
  // pointer and must not release it.
  return QueryAs<IHTMLDocument2>(m_browser->Document(), IID_IHTMLDocument2).get();
}

void TTempBrowser::LoadData(std::string_view stream) {
  IHTMLDocument2* document = Document();
  if (!document) return;
  LoadFromStreamAndWait(document, stream);
  IHTMLElement* body = nullptr;
  if (FAILED(document->get_body(&body))) body = nullptr;
  ComPtr<IHTMLElement> spElem = ComPtr<IHTMLElement>::Adopt(body);
  if (!spElem) DebugHlpr_MASSERT("(bool)spElem", "HtmlUtil", __LINE__);
}

void TTempBrowser::LoadDataFromClipboard() {
  IHTMLDocument2* document = Document();
  auto commands = QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!document || !commands) return;
  // Pasting needs an editable document, and switching design mode can load the document anew,
  // hence the wait before the command.
  document->put_designMode(ATL::CComBSTR(u"on"));
  WaitReadyStateComplete(m_browser);
  commands->Exec(&CGID_MSHTML, IDM_PASTE, 0, nullptr, nullptr);

  std::u16string clip =
      platform::FromUtf8(Corvanta::PasteFromClipboard(vcl::RegisterClipboardFormat(u"HTML Format")).c_str());
  // The head is taken from the clipboard text itself and replaces the one of the pasted page, so
  // that styles kept there are not lost. Without a head in the clipboard text, the page's own is
  // emptied.
  auto [clipStart, clipEnd] = HeadSpan(clip);
  std::u16string head = clipStart == std::u16string::npos ? u"" : clip.substr(clipStart, clipEnd - clipStart);

  std::string saved;
  if (FAILED(SaveToStream(document, saved, TSaveEnd::kNoTerminator))) return;
  std::u16string page = platform::FromUtf8(saved);
  auto [start, end] = HeadSpan(page);
  if (start == std::u16string::npos) return;
  page.replace(start, end - start, head);
  LoadData(platform::ToUtf8(page));
}
