#pragma once
// Find, replace and the spelling walk over the page of a browser control, with the
// browser's own text ranges. A search or a walk runs over one scope: the user's selection,
// each selected table cell in turn, or the whole page from the caret with one
// wrap-around. Outside design mode, text the user cannot see (and, for replace and
// spelling, cannot edit) is passed over. The views learn of every element selected or
// changed through the events object they set (not owned, may be null). Missing
// interfaces or ranges give false or do nothing; nothing throws. User-interface thread
// only.

#include <string>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/tables/HtmlTable.h"

struct FINDREPLACEINFO {
  bool matchWholeWord;
  bool matchCase;
  bool searchDown;  // towards the end of the page
};

class IFindReplaceHelperEvents {
 public:
  // A match inside the element is about to be selected.
  virtual void OnElementSelected(IHTMLElement* element) = 0;
  // The text of the element has just been replaced.
  virtual void OnElementChanged(IHTMLElement* element) = 0;
  virtual ~IFindReplaceHelperEvents() = default;
};

// The page's selection as the start of a search: the selected cells one after the other,
// or the selection widened to whole words.
class CHtmlSelectionRangeHelper {
 public:
  explicit CHtmlSelectionRangeHelper(IDispatch* document);
  ~CHtmlSelectionRangeHelper();
  CHtmlSelectionRangeHelper(const CHtmlSelectionRangeHelper&) = delete;
  CHtmlSelectionRangeHelper& operator=(const CHtmlSelectionRangeHelper&) = delete;

  bool IsCellSelection() const { return m_cellMode; }
  // A duplicate of the word-adjusted range; *range untouched when there is none.
  void GetRange(IHTMLTxtRange** range) const;
  // The text range of the next cell; the index grows on every call, also past the end.
  bool GetNextCellRange(IHTMLTxtRange** range);
  int GetCellIndex() const { return m_cellIndex; }
  int CellCount() const { return int(m_cells.size()); }
  // The range a search or walk starts with: the first cell's (bounded to the cell) or the
  // word-adjusted one; null without a selection.
  platform::ComPtr<IHTMLTxtRange> FirstScope(bool* withinCell);
  // The range of the next cell that gives one; null when the cells are used up.
  platform::ComPtr<IHTMLTxtRange> NextCellScope();
  // Kept only when 0 <= index < the number of cells.
  void SetCellIndex(int index);

  // The buffer a one-word selection is copied into, terminator included.
  static constexpr int kFindWhatSize = 1024;

 private:
  void AdjustToWords(IHTMLTxtRange* range);

  bool m_cellMode = false;
  int m_cellIndex = 0;
  TABLECELL_VECTOR m_cells;  // one reference each
  platform::ComPtr<IHTMLTxtRange> m_range;
  platform::ComPtr<IHTMLTxtRange> m_wordRange;
};

// The search engine over one scope.
class CHtmlFindReplaceCore {
 public:
  explicit CHtmlFindReplaceCore(bool designMode) : m_designMode(designMode) {}
  virtual ~CHtmlFindReplaceCore() = default;

  void SetRange(IHTMLTxtRange* range, bool withinSelection);
  void Init();
  // A one-word scope becomes the find text (and is selected); a longer one bounds the
  // search.
  void OnInit(char16_t* findWhat);
  bool FindNext(const char16_t* findWhat, const FINDREPLACEINFO* info, bool skipReadOnly);
  bool Replace(const char16_t* findWhat, const char16_t* replaceWith, const FINDREPLACEINFO* info);
  void SetEvents(IFindReplaceHelperEvents* events) { m_events = events; }
  bool IsSetUp() const { return m_setUp; }
  // How many matches Replace has changed; Init does not reset it.
  int Replacements() const { return m_replacements; }

 private:
  bool FindDown(const char16_t* findWhat, LONG flags, bool skipReadOnly);
  bool FindUp(const char16_t* findWhat, LONG flags, bool skipReadOnly);
  bool StartMatch(bool down);
  bool Search(const char16_t* findWhat, LONG count, LONG flags);
  bool EndSearch();
  // Whether the match's element is hidden or (when asked) read-only outside design mode.
  bool SkipMatch(bool skipReadOnly) const;
  void Accept();

  platform::ComPtr<IHTMLTxtRange> m_scope;
  platform::ComPtr<IHTMLTxtRange> m_match;
  bool m_setUp = false;
  bool m_wrapped = false;
  bool m_withinSelection = false;
  bool m_wordTaken = false;
  bool m_replaced = false;
  bool m_designMode;
  int m_replacements = 0;
  IFindReplaceHelperEvents* m_events = nullptr;  // not owned
};

// What the find and replace dialog of an HTML view drives: construct, SetEvents, OnInit,
// then any number of finds and replaces, then delete.
class CHtmlFindReplaceHelper {
 public:
  explicit CHtmlFindReplaceHelper(IDispatch* document);
  virtual ~CHtmlFindReplaceHelper() = default;

  void SetEvents(IFindReplaceHelperEvents* events);
  // *value becomes 1; outside cell mode the core looks at the selection.
  void OnInit(char16_t* findWhat, int* value);
  bool OnFindData(const char16_t* findWhat, FINDREPLACEINFO* info);
  bool DoReplaceData(const char16_t* findWhat, const char16_t* replaceWith, FINDREPLACEINFO* info);
  bool OnReplaceData(const char16_t* findWhat, const char16_t* replaceWith, FINDREPLACEINFO* info, bool unused);
  int Replacements() const { return m_core.Replacements(); }

 private:
  // In cell mode, the next cell becomes the scope; false when the cells are used up.
  bool NextCell();

  CHtmlSelectionRangeHelper m_selection;
  CHtmlFindReplaceCore m_core;
  IFindReplaceHelperEvents* m_events = nullptr;  // not owned
};

class ISpellCheckHelperEvents {
 public:
  // The word inside the element is about to be selected.
  virtual void OnElementSelected(IHTMLElement* element) = 0;
  // A word inside the element has just been changed.
  virtual void OnElementChanged(IHTMLElement* element) = 0;
  virtual ~ISpellCheckHelperEvents() = default;
};

// The word walk over one scope.
class CHtmlSpellCheckCore {
 public:
  explicit CHtmlSpellCheckCore(bool designMode) : m_designMode(designMode) {}
  virtual ~CHtmlSpellCheckCore() = default;

  void Init();
  void SetRange(IHTMLTxtRange* range, bool withinSelection);
  // The next word, without blanks around it; `depth` only counts and limits nothing.
  bool FindNextWord(std::u16string& word, int depth);
  // Widens the range's end by a word; false when it did not move.
  bool MoveEndPosByAWord(IHTMLTxtRange* range);
  // Pastes the new word (escaped, inside the word's label when it fills one) over the last
  // word; its old text into *oldWord when given.
  void Change(const char16_t* newWord, std::u16string* oldWord);
  // Changes the following words that equal oldWord exactly; the walk goes on where it was.
  void ChangeAll(const char16_t* newWord, const char16_t* oldWord);
  // The markup that replaces a word whose markup is oldHtml: newWord inside the word's
  // label when the word fills one, else newWord unchanged.
  void AdjustHtmlToChange(const char16_t* oldHtml, std::u16string& newWord);
  void Select();
  void SelectInitialRange();
  void SetEvents(ISpellCheckHelperEvents* events) { m_events = events; }

 private:
  // The current range over the next word; false when the walk ends.
  bool NextRange();
  bool EndReached(bool moved);
  bool Skipped(IHTMLTxtRange* word) const;

  platform::ComPtr<IHTMLTxtRange> m_scope;
  platform::ComPtr<IHTMLTxtRange> m_current;
  platform::ComPtr<IHTMLTxtRange> m_lastWord;
  bool m_setUp = false;
  bool m_wrapped = false;
  bool m_withinSelection = false;
  bool m_designMode;
  ISpellCheckHelperEvents* m_events = nullptr;  // not owned
};

// What the spelling check of an HTML view drives: construct, SetEvents, FindNextWord,
// Select and Change as the service asks, then SelectInitialRange and delete.
class CHtmlSpellCheckHelper {
 public:
  explicit CHtmlSpellCheckHelper(IDispatch* document);
  virtual ~CHtmlSpellCheckHelper() = default;

  void SetEvents(ISpellCheckHelperEvents* events);
  bool FindNextWord(std::u16string& word);
  void Select() { m_core.Select(); }
  enum class TChange { kThisWord, kAll };
  void Change(const char16_t* newWord, TChange which);
  void SelectInitialRange();

 private:
  CHtmlSelectionRangeHelper m_selection;
  CHtmlSpellCheckCore m_core;
  bool m_designMode;
  ISpellCheckHelperEvents* m_events = nullptr;  // not owned
};
