#pragma once
// The sinks through which the program's services reach a view's content without knowing
// the view: the find/replace service drives IFindReplaceEvents, the spell-check service
// ISpellCheckEvents, the print service IPrintEvents. A view owns one forwarder of each
// kind, which hands every call to the view's operation of the same name; a forwarder
// whose view was never set answers false and calls nothing. CObserverHelper does the same
// for the notifications of one core subject.
//
// The sinks are not reference counted and have no virtual destructor: their owner makes
// and frees them, and a caller never frees a sink it was handed. A search or spelling
// context is an opaque pointer that the view makes in its Begin call, receives back in
// every later call of the same run, and frees in its End call.

#include <cstdint>

#include "core/model/Subject.h"
#include "platform/base/Com.h"
#include "servicehub/BaseEvents.h"

namespace vcl {
class TCanvas;
}
struct PRINTJOBINFO;
struct PRINTPAGEINFO;

// Bounds of the callers' buffers, terminator not counted.
inline constexpr int kFindSelectionMax = 1024;
inline constexpr int kSpellWordMax = 256;

// The options of one search: four bytes, each 0 or 1.
struct FINDREPLACEINFO {
  std::uint8_t bWholeWord;
  std::uint8_t bMatchCase;
  std::uint8_t bSearchDown;  // 1 toward the end of the content, 0 toward its start
  std::uint8_t bInSelection;
};

// What BeginFind reports of the view.
enum EFindScope : int {
  fsNoDirection = 0,  // no search direction and no selection to search in
  fsDirection = 1,    // the dialog offers the search direction
  fsSelection = 2,    // a selection exists: the dialog searches within it
};

// {9AA8CCD8-9EFD-4B5E-9761-40D35614C7C5}
inline constexpr IID IID_IFindReplaceEvents = {
    0x9AA8CCD8, 0x9EFD, 0x4B5E, {0x97, 0x61, 0x40, 0xD3, 0x56, 0x14, 0xC7, 0xC5}};
// {99D4FDD3-2D89-4354-B3AB-5CA273506D7D}
inline constexpr IID IID_ISpellCheckEvents = {
    0x99D4FDD3, 0x2D89, 0x4354, {0xB3, 0xAB, 0x5C, 0xA2, 0x73, 0x50, 0x6D, 0x7D}};
// {92DAD82B-155F-437A-A849-4E48D3C056B0}
inline constexpr IID IID_IPrintEvents = {0x92DAD82B, 0x155F, 0x437A, {0xA8, 0x49, 0x4E, 0x48, 0xD3, 0xC0, 0x56, 0xB0}};

class IFindReplaceEvents : public IBaseEvents {
 public:
  // Writes the selected text (at most kFindSelectionMax characters) and the scope
  // (EFindScope), and makes the search context.
  virtual void BeginFind(char16_t* selection, int* scope, void** context) = 0;
  // Selects the next match; false when there is none.
  virtual bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) = 0;
  // Replaces the current match when it equals `findText`, then moves to the next one;
  // false when there is none.
  virtual bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                           bool replaceAll, void* context) = 0;
  // How many matches the context's replaces have changed since BeginFind made it.
  virtual int ReplacementsMade(void* context) = 0;
  virtual void EndFind(void* context) = 0;

 protected:
  ~IFindReplaceEvents() = default;
};

class ISpellCheckEvents : public IBaseEvents {
 public:
  virtual void BeginSpellCheck(void** context) = 0;
  // Frees the word iterator; a null context does nothing.
  virtual void EndSpellCheck(void* context) = 0;
  // Writes the next word (at most kSpellWordMax characters); false at the end.
  virtual bool GetNextWord(char16_t* word, void* context) = 0;
  // Shows the word GetNextWord delivered last.
  virtual void SelectWord(void* context) = 0;
  virtual void ReplaceWord(const char16_t* word, bool all, void* context) = 0;

 protected:
  ~ISpellCheckEvents() = default;
};

class IPrintEvents : public IBaseEvents {
 public:
  virtual void GetPrintSettings(PRINTJOBINFO* settings) = 0;
  virtual void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) = 0;
  // Pages are numbered from 1.
  virtual void PrintPage(vcl::TCanvas* canvas, int page) = 0;
  virtual void BeginPrint() = 0;
  virtual void EndPrint() = 0;

 protected:
  ~IPrintEvents() = default;
};

// The forwarders. Each holds only its view (not owned).
template <class View>
class CEventsHelperBase {
 public:
  void SetView(View* view) { m_view = view; }
  View* GetView() const { return m_view; }

 protected:
  // The view's answer, or `fallback` without a view.
  template <class R, class F>
  R Ask(R fallback, F call) const {
    return m_view ? call(*m_view) : fallback;
  }
  template <class F>
  void Tell(F call) const {
    if (m_view) call(*m_view);
  }
  View* m_view = nullptr;
};

template <class View>
class CFindReplaceEventsHelper final : public IFindReplaceEvents, public CEventsHelperBase<View> {
 public:
  bool SupportsService(const GUID& service, int mode) override {
    return this->Ask(false, [&](View& v) { return v.SupportsService(service, mode); });
  }
  void BeginFind(char16_t* selection, int* scope, void** context) override {
    this->Tell([&](View& v) { v.BeginFind(selection, scope, context); });
  }
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override {
    return this->Ask(false, [&](View& v) { return v.FindNext(text, info, context); });
  }
  bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool replaceAll,
                   void* context) override {
    return this->Ask(false, [&](View& v) { return v.ReplaceNext(findText, replacement, info, replaceAll, context); });
  }
  int ReplacementsMade(void* context) override {
    return this->Ask(0, [&](View& v) { return v.ReplacementsMade(context); });
  }
  void EndFind(void* context) override {
    this->Tell([&](View& v) { v.EndFind(context); });
  }
};

template <class View>
class CSpellCheckEventsHelper final : public ISpellCheckEvents, public CEventsHelperBase<View> {
 public:
  bool SupportsService(const GUID& service, int mode) override {
    return this->Ask(false, [&](View& v) { return v.SupportsService(service, mode); });
  }
  void BeginSpellCheck(void** context) override {
    this->Tell([&](View& v) { v.BeginSpellCheck(context); });
  }
  void EndSpellCheck(void* context) override {
    this->Tell([&](View& v) { v.EndSpellCheck(context); });
  }
  bool GetNextWord(char16_t* word, void* context) override {
    return this->Ask(false, [&](View& v) { return v.GetNextWord(word, context); });
  }
  void SelectWord(void* context) override {
    this->Tell([&](View& v) { v.SelectWord(context); });
  }
  void ReplaceWord(const char16_t* word, bool all, void* context) override {
    this->Tell([&](View& v) { v.ReplaceWord(word, all, context); });
  }
};

template <class View>
class CPrintEventsHelper final : public IPrintEvents, public CEventsHelperBase<View> {
 public:
  bool SupportsService(const GUID& service, int mode) override {
    return this->Ask(false, [&](View& v) { return v.SupportsService(service, mode); });
  }
  void GetPrintSettings(PRINTJOBINFO* settings) override {
    this->Tell([&](View& v) { v.GetPrintSettings(settings); });
  }
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override {
    this->Tell([&](View& v) { v.GetPageCount(pageInfo, settings); });
  }
  void PrintPage(vcl::TCanvas* canvas, int page) override {
    this->Tell([&](View& v) { v.PrintPage(canvas, page); });
  }
  void BeginPrint() override {
    this->Tell([&](View& v) { v.BeginPrint(); });
  }
  void EndPrint() override {
    this->Tell([&](View& v) { v.EndPrint(); });
  }
};

// A core observer of one subject type that forwards each notification to its owner (not
// owned): to the owner's OnSubjectNotify overload for that subject type (the view base
// turns them into OnCustomHelpNotify and OnPageSetupNotify); nothing without an owner. Destroying it detaches it from
// every subject it observes, so nothing reaches an owner that is gone.
template <class Subject, class Owner>
class CObserverHelper final : public CObserver<Subject> {
 public:
  void SetOwner(Owner* owner) { m_owner = owner; }
  Owner* GetOwner() const { return m_owner; }
  void OnNotify(Subject* subject, int hint, std::intptr_t data) override {
    if (m_owner) m_owner->OnSubjectNotify(subject, hint, data);
  }

 private:
  Owner* m_owner = nullptr;
};
