#pragma once
// Saving one tool "as" another file: the record a save-as command fills for the view's
// save dialog and the view fills back, the interface through which the command asks the
// view to show the dialog and to write the chosen format, and the run every save-as
// command follows. A command writes no file and shows no message; the view does both.
// The formats and the filters of every command are data (SaveToolAs.cpp).

#include <string>
#include <vector>

namespace presenters {

// What the user chose to save: satNone when the dialog offered no choice.
enum ESaveAsSelectionType : int { satNone = 0, satSelection = 1, satAll = 2 };

// Whether comments go into a web page or archive: scNone when the dialog did not ask.
enum ESaveComments : int { scNone = 0, scInclude = 1, scExclude = 2 };

// Lives for one run: filled by the command, lent to the view for ShowSaveAsDialog only.
// Nothing in it is parsed or validated.
class CSaveToolAsDialogState {
 public:
  // The selection filter lists, as decimal text ("3,4,5"), the 1-based filter entries
  // for which the dialog offers to save the selection only.
  CSaveToolAsDialogState(const char16_t* title, const char16_t* fileName, const char16_t* filter,
                         const char16_t* selectionFilter, int defaultFilterIndex);
  CSaveToolAsDialogState(const CSaveToolAsDialogState&) = delete;
  CSaveToolAsDialogState& operator=(const CSaveToolAsDialogState&) = delete;

  const char16_t* GetTitle() const { return m_title.c_str(); }
  const char16_t* GetFileName() const { return m_fileName.c_str(); }
  const char16_t* GetFilter() const { return m_filter.c_str(); }
  const char16_t* GetSelectionFilter() const { return m_selectionFilter.c_str(); }
  const char16_t* GetFilePath() const { return m_filePath.c_str(); }
  int GetDefaultFilterIndex() const { return m_defaultFilterIndex; }
  // -1 until the view sets the chosen entry (1-based).
  int GetFilterIndex() const { return m_filterIndex; }

  void SetFilterIndex(int index) { m_filterIndex = index; }
  // Null counts as empty.
  void SetFilePath(const char16_t* path);
  ESaveAsSelectionType GetSaveAsSelectionType() const { return m_selectionType; }
  void SetSaveAsSelectionType(ESaveAsSelectionType type) { m_selectionType = type; }
  ESaveComments GetSaveComments() const { return m_saveComments; }
  void SetSaveComments(ESaveComments comments) { m_saveComments = comments; }

 private:
  int m_defaultFilterIndex;
  std::u16string m_title;
  std::u16string m_fileName;
  std::u16string m_filter;
  std::u16string m_selectionFilter;
  std::u16string m_filePath;
  ESaveAsSelectionType m_selectionType = satNone;
  int m_filterIndex = -1;
  ESaveComments m_saveComments = scNone;
};

// Implemented by every tool view; the command borrows it. ShowSaveAsDialog answers true
// when the user confirmed, having set the filter index, the path and, where the dialog
// offers them, the selection and comments choices; on cancel it sets nothing.
class IToolSaveAsCallback {
 public:
  virtual bool ShowSaveAsDialog(CSaveToolAsDialogState* state) = 0;
  virtual void SaveToolFile(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SaveDataDefinitionsFile(const char16_t* path) = 0;
  virtual void SaveTemplateFile(const char16_t* path) = 0;
  virtual void SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, ESaveComments comments) = 0;
  virtual void SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, ESaveComments comments) = 0;
  virtual void SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SaveMetafilePicture(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SaveVCardFile(const char16_t* path, ESaveAsSelectionType selection) = 0;
  virtual void SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) = 0;

 protected:
  ~IToolSaveAsCallback() = default;
};

// The formats a tool can be saved as.
enum class ESaveFormat {
  kToolFile,
  kTemplate,
  kDataDefinitions,
  kWebPage,
  kWebArchive,
  kJpeg,
  kPng,
  kMetafile,
  kBitmap,
  kVCard,
  kText,
};

// The extensions of a format, comma-separated with their dots, the one appended first.
const char16_t* GetFormatExtensions(ESaveFormat format);

// One command's filter: the id of its text in presenters' table, its entries' formats in
// filter order (filter index n is the n-th) and its selection filter.
struct SaveAsFilter {
  unsigned int textId;
  std::vector<ESaveFormat> formats;
  const char16_t* selectionFilter;
};

// Every filter of the save-as commands.
const std::vector<SaveAsFilter>& GetSaveAsFilters();

// The proposed file name: `name` with every character a file name cannot hold turned
// into a blank and the ends trimmed; `fallback` when nothing is left.
std::u16string ProposeFileName(const char16_t* name, const std::u16string& fallback);

// Shows the dialog with the filter of text `filterId` (default entry 1) and, when the
// user confirms an entry of that filter, calls the operation of its format with the
// chosen path made to end in one of the format's extensions. Cancel or an index outside
// the filter writes nothing.
void RunSaveAs(IToolSaveAsCallback* callback, const std::u16string& title, const std::u16string& fileName,
               unsigned int filterId);

}  // namespace presenters
