#pragma once
// Pages made ready to leave the program. CHtmlConvertForCopy turns a page into the "HTML
// Format" text of the clipboard: in kControlsToText, controls become their text, charts
// become pictures and the program's "clv:" attributes go; in kResetIds the controls stay
// with their identities detached. In both, every "res://" and "zid://" picture is written
// to a file and the page points at that file. CHtmlConvertForSaveAs writes the "zid://"
// pictures of a page into a folder beside the saved page and links them relatively.
//
// Picture files of the copy are "image_N.ext" in the private temporary folder, each
// created new (never an existing file or link), and removed when the program ends. Names
// taken from the page become file names only as safe base names (see SafePaths.h); a
// picture without a usable name stays as it is. Failures leave pictures unchanged;
// nothing throws. Convert for copy uses the clipboard as its transfer area: it holds the
// converted page afterwards. User-interface thread only.

#include <memory>
#include <string>

#include "platform/html/mshtml/MsHtml.h"

class TTempBrowser;

// The pictures the program keeps under "zid://" references (implemented by the views).
class IDataSource {
 public:
  virtual ~IDataSource() = default;
  // The size of the data under the reference; with a buffer, up to bufferSize bytes are
  // copied into it. 0: nothing is stored there.
  virtual int GetData(const char16_t* reference, void* buffer, int bufferSize) = 0;
};

class CHtmlConvertForCopy {
 public:
  enum EConvertMode { cmControlsToText = 0, cmResetIds = 1 };
  // Loads `source` (UTF-8), or the clipboard's "HTML Format" when it is null. The data
  // source is not owned and may be null.
  CHtmlConvertForCopy(EConvertMode mode, const std::string* source, IDataSource* dataSource);
  ~CHtmlConvertForCopy();
  CHtmlConvertForCopy(const CHtmlConvertForCopy&) = delete;
  CHtmlConvertForCopy& operator=(const CHtmlConvertForCopy&) = delete;

  // Appends the clipboard text of the converted page (the block with its NUL bytes).
  void Convert(std::string& out);
  void SaveLocalImagesToTempFiles();
  // A new, empty picture file of the private temporary folder (UTF-16 path); empty when
  // none can be made.
  static std::u16string CreateTempFilePath(const char16_t* extension);

  // The numbers tried for a free picture name.
  static constexpr int kMaxTempPictureNumber = 100000;

 private:
  void ChartsToPictures(IHTMLDocument2* document);

  IDataSource* m_dataSource;  // not owned
  EConvertMode m_mode;
  std::unique_ptr<TTempBrowser> m_browser;
};

class CHtmlConvertForSaveAs {
 public:
  // The data source is not owned and must not be null.
  CHtmlConvertForSaveAs(const std::string& source, IDataSource* dataSource);
  ~CHtmlConvertForSaveAs();
  CHtmlConvertForSaveAs(const CHtmlConvertForSaveAs&) = delete;
  CHtmlConvertForSaveAs& operator=(const CHtmlConvertForSaveAs&) = delete;

  // Writes each "zid://" picture to folder/subFolder/name (the sub-folder must exist),
  // links it as subFolder/name and appends the saved page (UTF-8 with its byte-order mark)
  // to `out`. Paths are UTF-16 with '/' separators.
  void Convert(std::string& out, const char16_t* folder, const char16_t* subFolder);

 private:
  IDataSource* m_dataSource;  // not owned
  std::unique_ptr<TTempBrowser> m_browser;
};
