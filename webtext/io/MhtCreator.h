#pragma once
// Web archives (".mht"): a MIME "multipart/related" message of one page and the pictures,
// scripts, style sheets and background it refers to, written by CMhtCreator and unpacked
// by CMhtDecoder. Only this program reads these archives.
//
// Layout: the message header (From, Subject, Date, MIME-Version, Content-Type with the
// boundary, optionally Content-Location with kArchiveBase), the page part (Content-Type
// text/html, Content-Location kArchiveBase and the page's file name), then one part per
// distinct resource with exactly three header lines (Content-Type,
// Content-Transfer-Encoding "BASE64" or "8bit", Content-Location: the reference as the
// page spells it, made absolute against kArchiveBase when it is relative), then the
// closing line. Every line ends in CR LF, text bodies included, and base64 bodies break
// every 76 characters, as MIME archives have it: browsers read nothing else. The boundary
// is kBoundary, unless the page or a resource holds that text: then a random suffix is
// added (the reader always takes the boundary from the header). No folder of the machine
// appears in the archive.
//
// Writer (outside input: the page and what it names): a page from a file or an http(s)
// address is loaded into a parser document (no scripts, nothing fetched by the parser)
// synchronously; then its elements are walked. Resources of a file page are read from
// their files, those named by http(s) addresses are downloaded with a time-out and a size
// cap into the private temporary folder; a page fetched from the web never has local files
// read (such a resource gets an empty body). Any other scheme fails the walk.
//
// Reader (outside input: the archive): line based, made for the writer's archives, with
// lines ending in CR LF or in LF (a CR before a line feed is dropped). It writes "name.htm"
// and the folder "name_files" beside it, each resource under the safe base name of its
// location (a part without one is skipped, and a file never lands outside the folder), and
// rewrites every occurrence of a location in the page, in attributes or not, to
// "name_files/file" with a slash; a location under the folder of the page part's own
// location is looked for as the page spells it, relative to the page. Only "BASE64"
// (upper case) is decoded; a text body keeps its line breaks. The
// number of parts and the page's growth are bounded. Nothing is reported; the result is
// what lands on disk.
//
// User-interface thread only.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComObject.h"
#include "platform/html/browser/OleDocument.h"

class CMhtCreator final : public platform::ComObject<IPropertyNotifySink, IOleClientSite, IDispatch> {
 public:
  enum EResType { kTextResource = 0, kBinaryResource = 1 };
  enum EFlags : int { kWriteBaseLocation = 1 };

  static constexpr std::string_view kBoundary = "boundary-example";
  // What the page's and the parts' relative locations are made absolute against: a web
  // address, since a browser serves no file: part of an archive (the archive is all a
  // browser reads, nothing is fetched from it).
  static constexpr char kArchiveBase[] = "http://localhost/";
  // Downloads: the page and each resource.
  static constexpr long kDownloadInactivitySeconds = 20;
  static constexpr long kConnectTimeoutMs = 10000;
  static constexpr uint64_t kMaxDownloadBytes = uint64_t(32) << 20;
  // A page file larger than this is not loaded; a resource file larger than this gets an
  // empty body.
  static constexpr size_t kMaxPageFileBytes = size_t(64) << 20;
  static constexpr size_t kMaxResourceBytes = size_t(32) << 20;

  // The count starts at 1, for the caller.
  CMhtCreator() : ComObject(1) {}

  // Stores the page path (made absolute unless it is a web address), the sender text and
  // the flags, creates the parser document and connects to it.
  HRESULT Init(const char16_t* pagePath, const char16_t* sender, int flags);
  // Loads the page, then walks it: E_FAIL for a scheme that cannot be loaded or a page that
  // did not complete, the load's error, or the walk's result.
  HRESULT Run();
  // The archive (the caller copies it as needed).
  const std::string& Get_Mht() const { return m_mht; }
  // Disconnects from the document and releases it; may be called again.
  HRESULT Term();

  HRESULT LoadURLFromMoniker();
  HRESULT LoadURLFromFile();
  HRESULT Walk();
  // One resource part (with the archive's boundary); false for an empty source or
  // location or an address of another scheme.
  bool CreateMhtResource(const char16_t* source, const char16_t* location, EResType kind, const char16_t* contentType,
                         std::string& part);
  // The "src" attribute as the page spells it.
  static std::u16string GetRelativeSrcPath(IHTMLElement* element);
  // The picture type of the path's extension; empty without extension.
  static std::u16string GetImageContentType(const char16_t* path);
  // Downloads the http(s) address into a new file of the private temporary folder and
  // puts that file's path in its place; false, with the address unchanged, on failure.
  bool DownloadWebToFile(std::u16string& address);

  // IPropertyNotifySink
  HRESULT OnChanged(DISPID id) override;
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  // IOleClientSite
  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT ShowObject() override { return E_NOTIMPL; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IDispatch: the ambient properties of a pure parser.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;

  // The download-control flags answered for DISPID_AMBIENT_DLCONTROL: download only, no
  // ActiveX controls, no Java, no scripts.
  static constexpr int32_t kDownloadControl = 0xF80;

 private:
  ~CMhtCreator() override = default;
  void* Find(REFIID riid) override;

  struct TPart {
    std::u16string contentType, location;
    EResType kind;
    const char* encoding;
    std::string body;  // a text body
    std::string file;  // a binary body's file (UTF-8), read when the part is laid out
    bool temporary;    // the file is a download, removed once read
  };
  bool IsWebPage() const;
  static std::string CrLfLines(std::string_view text);
  static std::string ArchiveLocation(const std::u16string& location);
  std::u16string PageName() const;
  // The reference made absolute against the page's location.
  std::u16string Resolve(const std::u16string& reference) const;
  bool CollectResource(const std::u16string& source, const std::u16string& location, EResType kind,
                       const std::u16string& contentType);
  bool ReadResource(const std::u16string& source, TPart& part);
  void TakeBody(TPart& part, std::string& bytes) const;
  bool WalkElement(IHTMLElement* element);
  std::string MessageHeader() const;
  std::string FormatPart(TPart& part);
  void AppendPart(std::string& out, TPart& part);
  void ChooseBoundary();

  IHTMLDocument2* m_pMSHTML = nullptr;  // one reference, from Init to Term
  DWORD m_cookie = 0;
  IConnectionPoint* m_connection = nullptr;  // one reference while connected
  int m_scheme = -1;
  LONG m_readyState = 0;
  std::u16string m_path;
  std::string m_sender;
  std::string m_mht;
  std::string m_pageHtml;
  int m_flags = 0;
  std::u16string m_base;
  std::string m_boundary{kBoundary};
  std::vector<std::u16string> m_archived;  // sources already in the archive
  std::vector<TPart> m_parts;
  std::string m_readBuffer;  // the bytes of one binary body at a time
};

class CMhtDecoder {
 public:
  CMhtDecoder() = default;
  CMhtDecoder(const CMhtDecoder&) = delete;
  CMhtDecoder& operator=(const CMhtDecoder&) = delete;
  ~CMhtDecoder() { CloseFolder(); }
  // What became of an archive unpacked.
  enum class EUnpacked {
    kWhole,         // the page and every part that has a usable name
    kWithoutParts,  // the page, its references to parts as they were: no folder beside it
                    // is the user's own, so no part is written
    kNotWritten,    // the page file could not be written
  };
  // Unpacks the archive for the target path (its extension becomes ".htm").
  EUnpacked Init(const char16_t* targetPath, std::string_view archive);

  // The bounds that hostile archives meet.
  static constexpr int kMaxParts = 1000;
  static constexpr size_t kMaxPageBytes = size_t(16) << 20;
  // How many other names the resource folder tries when "<name>_files" is not the user's own.
  static constexpr int kMaxFolderTries = 100;

  const std::u16string& PagePath() const { return m_pagePath; }
  // The resource folder; empty when no name tried was the user's own.
  const std::u16string& FolderPath() const { return m_folderPath; }
  const std::u16string& FolderName() const { return m_folderName; }

  static bool GetBoundaryName(std::string_view archive, std::string& boundary);
  static std::string TrimAttribute(std::string_view line, std::string_view key);

 private:
  class TLines;
  void CreateDirectoryA(const char16_t* targetPath);
  // The page part and then each resource part, each starting at a marker line.
  void ReadParts(std::string_view archive, const std::string& marker);
  void GetAttributes(TLines& lines, std::string& location, std::string& contentType, std::string& encoding);
  bool WriteHtml(TLines& lines, std::string_view& line, const std::string& marker);
  void UpdateHtmlFile(const std::u16string& relativePath, std::string location);
  bool ReadPart(TLines& lines, std::string_view& line, const std::string& marker);
  void CloseFolder();
  bool WritePartFile(const std::string& name, std::string_view bytes) const;

  std::u16string m_pagePath;
  std::u16string m_folderPath;
  std::u16string m_folderName;
  std::string m_page;        // the page file's content, written when the archive is read
  std::string m_pageFolder;  // the folder of the page part's location, with its "/"; or ""
  int m_folderFd = -1;       // the resource folder, open while the archive is read
  bool m_partsLeft = false;  // a part was not written for want of the folder
  // The locations whose references are rewritten already: a part of the same location
  // again writes its file again but leaves the page, whose rewritten references hold the
  // location once more.
  std::set<std::string> m_rewritten;
};
