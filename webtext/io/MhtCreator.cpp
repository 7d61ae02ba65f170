// The web-archive writer: a page in a parser document, its resources collected by a walk
// over its elements, laid out as one MIME message.
#include "webtext/io/MhtCreator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "groundwork/Base64.h"
#include "groundwork/DateUtil.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Folders.h"
#include "platform/base/Http.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Stream.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/SharedUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// The length test comes first, so substr compares exactly prefix.size() characters. Case is folded
// for ASCII letters alone, which is enough for scheme names.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && platform::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

// Decides by the prefix alone. The answer selects what may be downloaded and, through IsWebPage,
// whether a page's resources may come from local files.
bool IsWebAddress(const std::u16string& text) {
  return StartsWithNoCase(text, u"http://") || StartsWithNoCase(text, u"https://");
}

// SysStringLen takes the length stored with the string, so a zero character inside it does not cut
// it short. A null BSTR becomes an empty string.
std::u16string Text(BSTR text) { return text ? std::u16string(text, platform::SysStringLen(text)) : std::u16string(); }

// A file path as an address that HttpUrlToPath reads back ('%' escaped).
std::u16string FileAddress(const std::u16string& path) {
  std::u16string address = u"file://";
  // The percent sign is the one character escaped, so that a name like "50%20.png" goes out as
  // "50%2520.png" and is not read back with a space in it.
  for (char16_t c : path) address += c == u'%' ? std::u16string(u"%25") : std::u16string(1, c);
  return address;
}

// About the size of a file's base64 (0 when it cannot be read), for reserving the archive.
size_t EncodedSize(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const size_t bytes = std::min(size_t(info.st_size), CMhtCreator::kMaxResourceBytes);
  // A line holds 57 bytes as 76 characters plus CR LF: 57 bytes give 57/3*4 + 57/57*2 + 8 = 76 + 2
  // + 8 = 86. The 8 covers a last incomplete group and line break. The figure sizes a reserve and
  // nothing else, so a wrong one costs a reallocation, not correctness.
  return bytes / 3 * 4 + bytes / 57 * 2 + 8;
}

// The body of a GET of the address; false on any failure or a status other than 2xx.
bool HttpGet(const std::u16string& address, std::string& body) {
  const std::string url = platform::ToUtf8(address);
  platform::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.connectTimeoutMs = CMhtCreator::kConnectTimeoutMs;
  request.inactivitySeconds = CMhtCreator::kDownloadInactivitySeconds;
  request.maxBodyBytes = CMhtCreator::kMaxDownloadBytes;
  platform::HttpResponse response = platform::HttpSend(request);
  // The caller's body is assigned after this test, so a failed request leaves it as it was.
  if (response.error != 0 || response.status < 200 || response.status > 299) return false;
  body = std::move(response.body);
  return true;
}

}  // namespace

void* CMhtCreator::Find(REFIID riid) {
  // Each of the three interfaces brings its own IUnknown base, so the cast must name one. IUnknown
  // is answered with the same pointer every time, because COM compares objects by it.
  if (riid == IID_IUnknown || riid == IID_IPropertyNotifySink) return static_cast<IPropertyNotifySink*>(this);
  if (riid == IID_IOleClientSite) return static_cast<IOleClientSite*>(this);
  if (riid == IID_IDispatch) return static_cast<IDispatch*>(this);
  return nullptr;
}

// The steps depend on each other: document, client site, ambient notifications, then the
// connection that reports the ready state. A failure part way leaves what was acquired in the
// members, and Term releases whichever of them are set.
HRESULT CMhtCreator::Init(const char16_t* pagePath, const char16_t* sender, int flags) {
  m_path = pagePath ? pagePath : u"";
  // A relative "page.htm" in the folder /home/u becomes "/home/u/page.htm". A leading backslash
  // counts as absolute too, and when getcwd fails the path stays relative. The scheme and later
  // the base folder are derived from the result.
  if (!IsWebAddress(m_path) && !m_path.empty() && m_path.front() != u'/' && m_path.front() != u'\\') {
    char folder[4096];
    if (::getcwd(folder, sizeof folder)) m_path = platform::FromUtf8(folder) + u"/" + m_path;
  }
  m_sender = platform::ToUtf8(sender ? sender : u"");
  m_scheme = GetUrlScheme(m_path.c_str());
  m_flags = flags;
  HRESULT hr = html::browser::CreateParserDocument(&m_pMSHTML);
  if (FAILED(hr)) return hr;
  auto object = QueryAs<IOleObject>(m_pMSHTML, IID_IOleObject);
  if (!object) return E_NOINTERFACE;
  if (FAILED(hr = object->SetClientSite(static_cast<IOleClientSite*>(this)))) return hr;
  auto control = QueryAs<IOleControl>(m_pMSHTML, IID_IOleControl);
  if (!control) return E_NOINTERFACE;
  // These calls make the document ask its client site for the two properties, which Invoke
  // answers. They must follow SetClientSite and precede the load, or the page would be parsed with
  // the default download and script behaviour.
  control->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
  control->OnAmbientPropertyChange(DISPID_AMBIENT_DLCONTROL);
  auto container = QueryAs<IConnectionPointContainer>(m_pMSHTML, IID_IConnectionPointContainer);
  if (!container) return E_NOINTERFACE;
  hr = container->FindConnectionPoint(IID_IPropertyNotifySink, &m_connection);
  // A success code with a null connection point counts as a failure too, since Advise is called on
  // it next.
  if (FAILED(hr) || !m_connection) return FAILED(hr) ? hr : E_FAIL;
  // From here on OnChanged keeps m_readyState up to date. Without these notifications it would
  // stay 0 and Run would refuse the loaded page.
  m_connection->Advise(static_cast<IPropertyNotifySink*>(this), &m_cookie);
  return hr;
}

// The document asks here for its ambient properties. Just two ids are answered, whatever the
// flags; the rest give DISP_E_MEMBERNOTFOUND, which leaves the document to its own defaults.
HRESULT CMhtCreator::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (!result) return E_POINTER;
  if (id == DISPID_AMBIENT_DLCONTROL) {
    result->vt = VT_I4;
    result->lVal = kDownloadControl;
    return S_OK;
  }
  if (id == DISPID_AMBIENT_USERMODE) {
    result->vt = VT_BOOL;
    result->boolVal = VARIANT_FALSE;
    return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CMhtCreator::OnChanged(DISPID id) {
  // The notification carries no value, just the id of the property that changed, so the new state
  // has to be fetched from the document below.
  if (id != DISPID_READYSTATE) return S_OK;
  if (!m_pMSHTML) {
    DebugHlpr_MASSERT("m_pMSHTML", "MhtCreator", __LINE__);
    return S_OK;
  }
  DISPPARAMS none{};
  VARIANT state;
  platform::VariantInit(&state);
  // When the document does not give its state, m_readyState keeps the value of the last
  // notification.
  if (FAILED(
          m_pMSHTML->Invoke(DISPID_READYSTATE, IID_NULL, 2048, DISPATCH_PROPERTYGET, &none, &state, nullptr, nullptr)))
    return S_OK;
  if (state.vt != VT_I4) DebugHlpr_MASSERT("VT_I4 == V_VT(&vResult)", "MhtCreator", __LINE__);
  // A value of another type is stored as 0, which differs from READYSTATE_COMPLETE, so Run and
  // Walk treat the page as not loaded.
  m_readyState = state.vt == VT_I4 ? state.lVal : 0;
  platform::VariantClear(&state);
  return S_OK;
}

// Needs a successful Init, which sets the scheme and the document. Schemes 3 and 4 are fetched
// over HTTP, 1, 2 and 6 to 8 are refused, and everything else, 5 and paths without a known scheme
// included, is read as a file.
HRESULT CMhtCreator::Run() {
  HRESULT hr = E_FAIL;
  if (m_scheme == 3 || m_scheme == 4)
    hr = LoadURLFromMoniker();
  else if ((m_scheme >= 1 && m_scheme <= 2) || (m_scheme >= 6 && m_scheme <= 8))
    return E_FAIL;  // no transport for these schemes
  else
    hr = LoadURLFromFile();
  if (FAILED(hr)) return hr;
  // There is no waiting loop: the load has to bring the document to completion before it returns,
  // with OnChanged called meanwhile. A page still loading at this point is a failure.
  if (m_readyState != READYSTATE_COMPLETE) return E_FAIL;
  return Walk();
}

// Loads the bytes into the parser document through its stream persistence.
static HRESULT LoadBytes(IHTMLDocument2* document, std::string bytes) {
  auto persist = QueryAs<IPersistStreamInit>(document, IID_IPersistStreamInit);
  if (!persist) return E_NOINTERFACE;
  // Adopt takes over the reference CreateMemoryStream returns, so the stream is released on return
  // without a further Release.
  auto stream = ComPtr<IStream>::Adopt(platform::CreateMemoryStream(std::move(bytes)));
  return persist->Load(stream.get());
}

HRESULT CMhtCreator::LoadURLFromMoniker() {
  std::string body;
  if (!m_pMSHTML || !HttpGet(m_path, body)) return E_FAIL;
  return LoadBytes(m_pMSHTML, std::move(body));
}

HRESULT CMhtCreator::LoadURLFromFile() {
  if (!m_pMSHTML) return E_FAIL;
  // Scheme 5 is an address and is turned into a path first; any other value reaching this method
  // is used as a path unchanged.
  const std::u16string path = m_scheme == 5 ? groundwork::HttpUrlToPath(m_path) : m_path;
  std::string bytes;
  // A page that is missing or over the cap fails the whole run, unlike a resource, which then just
  // gets an empty body.
  if (platform::ReadFileCapped(platform::ToUtf8(path), kMaxPageFileBytes, bytes) != platform::FileRead::kRead)
    return E_FAIL;
  return LoadBytes(m_pMSHTML, std::move(bytes));
}

// Unadvise and the null client site make the document let go of this object. Without them the two
// would hold references to each other and neither would be freed. The members are nulled as they
// are released, so a second call finds nothing to do.
HRESULT CMhtCreator::Term() {
  if (m_connection) {
    if (m_cookie) m_connection->Unadvise(m_cookie);
    m_cookie = 0;
    m_connection->Release();
    m_connection = nullptr;
  }
  if (m_pMSHTML) {
    if (auto object = QueryAs<IOleObject>(m_pMSHTML, IID_IOleObject)) object->SetClientSite(nullptr);
    m_pMSHTML->Release();
    m_pMSHTML = nullptr;
  }
  return S_OK;
}

bool CMhtCreator::IsWebPage() const { return IsWebAddress(m_path); }

std::u16string CMhtCreator::Resolve(const std::u16string& reference) const {
  // An empty result tells WalkElement that there is nothing to archive, as for an image without a
  // source.
  if (reference.empty()) return {};
  if (IsWebAddress(reference) || StartsWithNoCase(reference, u"file://")) return reference;
  const size_t colon = reference.find(u':'), slash = reference.find_first_of(u"/\\");
  // A colon ahead of the first slash marks a scheme, so "data:x" comes back unchanged, while
  // "img/a:b.png" is relative because its slash comes first.
  if (colon != std::u16string::npos && (slash == std::u16string::npos || colon < slash)) return reference;
  if (IsWebPage()) return groundwork::HttpCombineUrl(m_base, reference);
  // The two are joined directly, so m_base has to end in its separator: "/home/u/" and "img/a.png"
  // give "/home/u/img/a.png". A reference starting with a slash ignores the base.
  return FileAddress(reference.front() == u'/' ? reference : m_base + reference);
}

std::u16string CMhtCreator::GetRelativeSrcPath(IHTMLElement* element) {
  if (!element) return {};
  // Flag 2 asks for the attribute as it is written in the page; flag 0, the fallback, may give a
  // form the document has resolved. The written form is preferred because the reader finds
  // references by the spelling of their location.
  for (LONG flags : {2, 0}) {
    VARIANT value;
    platform::VariantInit(&value);
    std::u16string text;
    if (SUCCEEDED(element->getAttribute(ATL::CComBSTR(u"src"), flags, &value)) && value.vt == VT_BSTR)
      text = Text(value.bstrVal);
    platform::VariantClear(&value);
    if (!text.empty()) return text;
  }
  return {};
}

std::u16string CMhtCreator::GetImageContentType(const char16_t* path) {
  const std::u16string extension = platform::AsciiLower(groundwork::ExtractFileExt(path ? path : u""));
  // The part is still archived without an extension; its Content-Type line then has an empty
  // value.
  if (extension.empty()) return {};
  if (extension == u".gif") return u"IMAGE/GIF";
  if (extension == u".jpeg" || extension == u".jpg") return u"IMAGE/JPEG";
  if (extension == u".png") return u"IMAGE/PNG";
  return u"IMAGE/BMP";  // ".bmp", ".wmf" and every other
}

bool CMhtCreator::DownloadWebToFile(std::u16string& address) {
  if (!IsWebAddress(address)) return false;
  std::string body;
  if (!HttpGet(address, body)) return false;
  const std::string folder = platform::PrivateTempFolder();
  if (folder.empty()) return false;
  // Each number is tried until a file can be created that did not exist, so no existing file is
  // overwritten. The process id keeps several running instances apart. An error other than EEXIST
  // ends the search at once, as another number would not help.
  for (int n = 1; n <= 100000; ++n) {
    const std::string path = folder + "mht_download_" + std::to_string(::getpid()) + "_" + std::to_string(n);
    const int fd = platform::CreateNewFile(path);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written = platform::WriteAll(fd, body.data(), body.size());
    ::close(fd);
    if (!written) {
      ::unlink(path.c_str());
      return false;
    }
    // Replaced as the last step, after the file is completely written, so every failure above
    // leaves the caller's address intact.
    address = platform::FromUtf8(path);
    return true;
  }
  return false;
}

// Where a resource's body comes from: a text body is read now; a binary body is left to
// the layout as its file (a download's file, removed once read), so that it is encoded
// straight into the archive. False for a source that is neither a file nor a web address.
bool CMhtCreator::ReadResource(const std::u16string& source, TPart& part) {
  std::u16string path = groundwork::HttpUrlToPath(source);
  if (!path.empty() && IsWebPage()) return true;  // a web page's archive never reads local files
  if (path.empty() && IsWebAddress(source)) {
    path = source;
    // On entry `path` holds the web address, and on success the path of the downloaded file. The
    // result doubles as the mark that the file must be removed once read.
    part.temporary = DownloadWebToFile(path);
    if (!part.temporary) return true;  // an empty body
  }
  // This is the one failure here that stops the walk; a failed download or an unreadable file
  // merely yields an empty body.
  if (path.empty()) return false;
  part.file = platform::ToUtf8(path);
  // Text must be in memory before the layout, because ChooseBoundary searches it for the boundary.
  // Base64 cannot contain the boundary, so binary files can wait.
  if (part.kind != kBinaryResource) TakeBody(part, part.body);
  return true;
}

// The bytes of the part's file (empty when missing, unreadable or beyond the cap), turned
// into its body's form; a downloaded file is removed.
void CMhtCreator::TakeBody(TPart& part, std::string& bytes) const {
  // The buffer may still hold the previous part's bytes, and a part without a file has to come out
  // empty.
  bytes.clear();
  if (part.file.empty()) return;
  platform::ReadFileCapped(part.file, kMaxResourceBytes, bytes);
  if (part.temporary) ::unlink(part.file.c_str());
  // A part's file can be taken once: a second call finds no name and gives no bytes.
  part.file.clear();
  if (part.kind == kTextResource) bytes = CrLfLines(bytes);
  if (part.kind != kTextResource && part.kind != kBinaryResource) bytes.clear();
}

bool CMhtCreator::CollectResource(const std::u16string& source, const std::u16string& location, EResType kind,
                                  const std::u16string& contentType) {
  if (source.empty() || location.empty()) return false;
  TPart part{contentType, location, kind, kind == kBinaryResource ? "BASE64" : kind == kTextResource ? "8bit" : "",
             {},          {},       false};
  if (!ReadResource(source, part)) return false;
  m_parts.push_back(std::move(part));
  return true;
}

bool CMhtCreator::CreateMhtResource(const char16_t* source, const char16_t* location, EResType kind,
                                    const char16_t* contentType, std::string& part) {
  // The part is collected at the end of m_parts, laid out and dropped again, so parts gathered so
  // far are unaffected. It carries whatever boundary m_boundary holds at the time.
  const size_t before = m_parts.size();
  if (!CollectResource(source ? source : u"", location ? location : u"", kind, contentType ? contentType : u""))
    return false;
  part = FormatPart(m_parts.back());
  m_parts.resize(before);
  return true;
}

std::string CMhtCreator::FormatPart(TPart& part) {
  std::string out;
  AppendPart(out, part);
  return out;
}

// The text with every line ending in CR LF, as a MIME body's lines do (a lone CR or LF
// becomes CR LF).
std::string CMhtCreator::CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += "\r\n";
    // CR LF counts as one break, so text already in this form passes unchanged: "a\r\nb\rc" has
    // two breaks and becomes "a\r\nb\r\nc".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// A part's location as the archive writes it: an address stays; a reference relative to
// the page is made absolute against the archive's base, as the page's own location is, so
// that a reader resolving the page's references finds the parts.
std::string CMhtCreator::ArchiveLocation(const std::u16string& location) {
  const std::string text = platform::ToUtf8(location);
  // Without any slash the second find gives npos, the largest value, so "data:x" also counts as an
  // address.
  if (text.find(':') != std::string::npos && text.find(':') < text.find('/')) return text;
  // Backslashes become slashes and leading ones go, since kArchiveBase already ends in a slash:
  // "\img\a.png" becomes kArchiveBase followed by "img/a.png".
  std::string relative = text;
  groundwork::StringReplace(relative, "\\", "/");
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return kArchiveBase + relative;
}

// The page's file name, without its folder (which may be a private temporary one).
std::u16string CMhtCreator::PageName() const {
  // The fallback name serves web pages as well as a path that ends in a separator.
  std::u16string name = IsWebPage() ? u"" : groundwork::ExtractFileName(m_path);
  return name.empty() ? u"page.htm" : name;
}

// Appends base64 of the bytes to `out`, lines of 76 characters with CR LF.
static void AppendBase64(std::string& out, const std::string& bytes) {
  // The encoder counts in int. Half of INT_MAX leaves room for the growth by a third and the line
  // breaks.
  if (bytes.empty() || bytes.size() > size_t(INT_MAX / 2)) return;
  base64 encoder;
  int size = encoder.encoded_length(int(bytes.size()));
  if (size <= 0) return;
  const size_t at = out.size();
  // Encodes in place at the end of the archive, without a second copy. The position is kept as an
  // offset because resize may move the storage. Afterwards the string is cut to the size really
  // written, or back to its old length when encoding fails.
  out.resize(at + size_t(size));
  if (!encoder.encode(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), out.data() + at, &size))
    size = 0;
  out.resize(at + size_t(size));
}

void CMhtCreator::AppendPart(std::string& out, TPart& part) {
  out.append("\r\n\r\n--").append(m_boundary).append("\r\nContent-Type: ").append(platform::ToUtf8(part.contentType));
  out.append("\r\nContent-Transfer-Encoding: ").append(part.encoding);
  out.append("\r\nContent-Location: ").append(ArchiveLocation(part.location)).append("\r\n\r\n");
  if (part.kind != kBinaryResource) {
    out.append(part.body);
    return;
  }
  // TakeBody consumes the part's file, so a binary part can be laid out once. The shared buffer
  // keeps its storage from part to part, and one raw body is in memory at a time.
  TakeBody(part, m_readBuffer);
  AppendBase64(out, m_readBuffer);
}

// The four checks of one element; false when a resource cannot be archived.
bool CMhtCreator::WalkElement(IHTMLElement* element) {
  auto take = [this](const std::u16string& source, const std::u16string& location, EResType kind,
                     const std::u16string& type) {
    // True means "carry on": an element without a reference and a source already archived are both
    // fine. Sources are compared in their resolved form, case included.
    if (source.empty() || std::find(m_archived.begin(), m_archived.end(), source) != m_archived.end()) return true;
    m_archived.push_back(source);
    return CollectResource(source, location, kind, type);
  };
  const std::u16string tag = platform::AsciiLower(webtext::TagName(element));
  // ":imagedata" has ten characters, so a longer tag must have a namespace prefix, as
  // "v:imagedata" with eleven. Such elements are recognised by name, in addition to those offering
  // the image interface.
  const bool imageData = tag == u"imagedata" || (tag.size() > 10 && tag.ends_with(u":imagedata"));
  auto image = QueryAs<IHTMLImgElement>(element, IID_IHTMLImgElement);
  if (imageData || image) {
    const std::u16string location = GetRelativeSrcPath(element);
    // The resolved form says where to read the picture; the spelling in the page becomes its
    // location.
    if (!take(Resolve(location), location, kBinaryResource, GetImageContentType(location.c_str()))) return false;
  }
  ATL::CComBSTR text, rel;
  if (auto script = QueryAs<IHTMLScriptElement>(element, IID_IHTMLScriptElement)) {
    script->get_src(&text.m_str);
    if (!take(Resolve(Text(text.m_str)), Text(text.m_str), kTextResource, u"text/html")) return false;
  }
  if (auto link = QueryAs<IHTMLLinkElement>(element, IID_IHTMLLinkElement)) {
    link->get_rel(&rel.m_str);
    ATL::CComBSTR href;
    link->get_href(&href.m_str);
    // The whole attribute must equal "stylesheet" apart from case, so links of other kinds, such
    // as icons, are passed over.
    if (platform::AsciiLower(Text(rel.m_str)) == u"stylesheet" &&
        !take(Resolve(Text(href.m_str)), Text(href.m_str), kTextResource, u"text/css"))
      return false;
  }
  if (auto body = QueryAs<IHTMLBodyElement>(element, IID_IHTMLBodyElement)) {
    ATL::CComBSTR background;
    body->get_background(&background.m_str);
    const std::u16string location = Text(background.m_str);
    if (!take(Resolve(location), location, kBinaryResource, GetImageContentType(location.c_str()))) return false;
  }
  return true;
}

std::string CMhtCreator::MessageHeader() const {
  // This is the groundwork function, whose result the two conversions below take as a date and
  // time, not a count of milliseconds.
  const double now = groundwork::GetTickCount();
  std::u16string date, time;
  groundwork::ConvertDateToStr(now, u"ddd, d MMM yyyy", date, LOCALE_USER_DEFAULT);
  groundwork::ConvertTimeToStr(now, u"HH:mm:ss", time, LOCALE_USER_DEFAULT);
  std::string header = "From: <Saved by " + m_sender + ">\r\nSubject: Test File\r\nDate: " + platform::ToUtf8(date) +
                       " " + platform::ToUtf8(time) +
                       "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related;boundary=\"" + m_boundary +
                       "\";type=\"text/html\"\r\n";
  // The base the parts resolve against; never the folder the page was written in, which
  // may be the user's private temporary folder.
  if (m_flags & kWriteBaseLocation) header += std::string("Content-Location: ") + kArchiveBase + "\r\n";
  return header;
}

// The fixed boundary, unless the page or a resource holds its text.
void CMhtCreator::ChooseBoundary() {
  // Runs after the resources are collected and before the header is built, as the header, the page
  // part and every resource part have to name the same boundary.
  bool clash = m_pageHtml.find(kBoundary) != std::string::npos;
  // Base64 bodies cannot hold it: '-' is outside their alphabet.
  for (const TPart& part : m_parts) clash = clash || part.body.find(kBoundary) != std::string::npos;
  // Set afresh each time, since an earlier walk may have left a boundary with a suffix.
  m_boundary = std::string(kBoundary);
  if (!clash) return;
  GUID guid{};
  platform::CoCreateGuid(&guid);
  char suffix[16];
  // Eight hexadecimal digits with leading zeros: 0x1a2b gives "-00001a2b", nine characters and a
  // terminator, which fit the sixteen.
  std::snprintf(suffix, sizeof suffix, "-%08x", unsigned(guid.Data1));
  m_boundary += suffix;
}

HRESULT CMhtCreator::Walk() {
  if (!m_pMSHTML || m_readyState != READYSTATE_COMPLETE) return E_UNEXPECTED;
  m_pageHtml.clear();
  if (FAILED(SaveToStream(m_pMSHTML, m_pageHtml, TSaveEnd::kNoTerminator))) return E_UNEXPECTED;
  if (m_pageHtml.size() > 1 && m_pageHtml[1] != '<') m_pageHtml.erase(0, 3);
  m_base = groundwork::HttpGetBaseUrl(m_path);
  if (m_base.empty() || !IsWebPage()) m_base = groundwork::ExtractFilePath(m_path);
  // Results of an earlier walk are dropped, or its sources would count as archived and their parts
  // would be left out.
  m_parts.clear();
  m_archived.clear();
  IHTMLElementCollection* all = nullptr;
  bool complete = true;
  if (SUCCEEDED(m_pMSHTML->get_all(&all)) && all) {
    auto collection = ComPtr<IHTMLElementCollection>::Adopt(all);
    const LONG length = webtext::CollectionLength(collection.get());
    // The first element that cannot be archived ends the loop, but not the method: what was
    // collected is still laid out.
    for (LONG i = 0; i < length && complete; ++i) {
      auto element = QueryAs<IHTMLElement>(webtext::CollectionItem(collection.get(), i).get(), IID_IHTMLElement);
      if (element) complete = WalkElement(element.get());
    }
  }
  ChooseBoundary();
  // One allocation for the whole archive: its bodies are most of it.
  size_t size = m_pageHtml.size() + 1024;
  // Has to run before the parts are laid out, as that clears their file names. One UTF-16 unit
  // takes at most three bytes in UTF-8, hence three times the location; 256 allows for the header
  // lines.
  for (const TPart& part : m_parts) size += part.body.size() + EncodedSize(part.file) + 256 + 3 * part.location.size();
  m_mht.clear();
  m_mht.reserve(size);
  m_mht.append(MessageHeader()).append("\r\n--").append(m_boundary).append("\r\nContent-Type: text/html");
  m_mht.append("\r\nContent-Location: ").append(ArchiveLocation(PageName())).append("\r\n\r\n");
  m_mht.append(CrLfLines(m_pageHtml)).append("\r\n");
  // Done for an incomplete walk too, because laying out a part is also what removes its downloaded
  // file.
  for (TPart& part : m_parts) AppendPart(m_mht, part);
  m_parts.clear();
  // On failure m_mht holds an archive without its closing line, so callers must go by the result
  // before using Get_Mht.
  if (!complete) return E_UNEXPECTED;
  m_mht += "\r\n\r\n--" + m_boundary + "--\r\n";
  return S_OK;
}
