#pragma once
// A tool view as its view model and commands see it: the save-as callback, answered from a
// script (confirm or cancel, filter index, path, selection and comments choices), the
// document's name and brainstorm type, the project's custom-properties test, and the
// resolver that hands them out. Every call is recorded as one line
// ("SaveWebPage(/tmp/a.htm|2|1)"); an interface left out with Omit is not answered.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/SupportsCustomProperties.h"
#include "core/document/Document.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters::test {

// What the user does in the save dialog.
struct SaveDialogAnswer {
  bool confirm = true;
  std::optional<int> filterIndex;  // unset: the view never calls SetFilterIndex
  std::u16string path;
  ESaveAsSelectionType selection = satNone;  // satNone: the view sets no choice
  ESaveComments comments = scNone;
};

// The user cancels the dialog.
inline SaveDialogAnswer CancelDialog() {
  SaveDialogAnswer answer;
  answer.confirm = false;
  return answer;
}

// What the dialog was shown.
struct SaveDialogSeen {
  std::string title, fileName, filter, selectionFilter;
  int defaultFilterIndex = 0;
};

class FakeToolView : public IDependencyResolver,
                     public IToolSaveAsCallback,
                     public IBrainstormTypeProvider,
                     public ISupportsCustomProperties {
 public:
  // ---- The test's side ----
  void Omit(const GUID& iid) { m_omitted.push_back(iid); }
  void AnswerEverything() { m_omitted.clear(); }
  // Asked for what the view does not answer itself (the window's callbacks).
  IDependencyResolver* next = nullptr;
  void Answer(SaveDialogAnswer answer) { m_answer = std::move(answer); }
  std::u16string name;
  EBrainstormTypes type = btCTTree;
  bool hasCustomProperties = false;
  std::vector<std::string> calls;
  std::vector<SaveDialogSeen> dialogs;

  // ---- The resolver ----
  bool Resolve(const GUID& iid, void** out) override {
    *out = nullptr;
    for (const GUID& omitted : m_omitted) {
      if (omitted == iid) return false;
    }
    if (iid == IID_IToolSaveAsCallback) *out = static_cast<IToolSaveAsCallback*>(this);
    if (iid == IID_INameProvider) *out = static_cast<INameProvider*>(this);
    if (iid == IID_IBrainstormTypeProvider) *out = static_cast<IBrainstormTypeProvider*>(this);
    if (iid == IID_ISupportsCustomProperties) *out = static_cast<ISupportsCustomProperties*>(this);
    if (!*out && next) return next->Resolve(iid, out);
    return *out != nullptr;
  }

  // ---- The documents ----
  const char16_t* GetName() const override { return name.c_str(); }
  EBrainstormTypes GetType() const override { return type; }
  bool HasCustomProperties(const std::u16string& itemType) override {
    calls.push_back("HasCustomProperties(" + U8(itemType) + ")");
    return hasCustomProperties;
  }

  // ---- The save-as callback ----
  bool ShowSaveAsDialog(CSaveToolAsDialogState* state) override {
    dialogs.push_back({U8(state->GetTitle()), U8(state->GetFileName()), U8(state->GetFilter()),
                       U8(state->GetSelectionFilter()), state->GetDefaultFilterIndex()});
    calls.push_back("ShowSaveAsDialog");
    if (!m_answer.confirm) return false;
    if (m_answer.filterIndex) state->SetFilterIndex(*m_answer.filterIndex);
    state->SetFilePath(m_answer.path.c_str());
    if (m_answer.selection != satNone) state->SetSaveAsSelectionType(m_answer.selection);
    if (m_answer.comments != scNone) state->SetSaveComments(m_answer.comments);
    return true;
  }
  void SaveToolFile(const char16_t* path, ESaveAsSelectionType s) override { Record("SaveToolFile", path, s); }
  void SaveDataDefinitionsFile(const char16_t* path) override { Record("SaveDataDefinitionsFile", path); }
  void SaveTemplateFile(const char16_t* path) override { Record("SaveTemplateFile", path); }
  void SaveWebPage(const char16_t* path, ESaveAsSelectionType s, ESaveComments c) override {
    Record("SaveWebPage", path, s, c);
  }
  void SaveWebArchive(const char16_t* path, ESaveAsSelectionType s, ESaveComments c) override {
    Record("SaveWebArchive", path, s, c);
  }
  void SaveJpegPicture(const char16_t* path, ESaveAsSelectionType s) override { Record("SaveJpegPicture", path, s); }
  void SavePngPicture(const char16_t* path, ESaveAsSelectionType s) override { Record("SavePngPicture", path, s); }
  void SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType s) override {
    Record("SaveBitmapPicture", path, s);
  }
  void SaveMetafilePicture(const char16_t* path, ESaveAsSelectionType s) override {
    Record("SaveMetafilePicture", path, s);
  }
  void SaveVCardFile(const char16_t* path, ESaveAsSelectionType s) override { Record("SaveVCardFile", path, s); }
  void SaveTextFile(const char16_t* path, ESaveAsSelectionType s) override { Record("SaveTextFile", path, s); }

  // The one writing call after the dialog, or "" when nothing was written.
  std::string Written() const {
    std::string written;
    for (const std::string& call : calls) {
      if (call.rfind("Save", 0) == 0 && call != "ShowSaveAsDialog") written += call;
    }
    return written;
  }

 private:
  void Record(const char* what, const char16_t* path, int selection = -1, int comments = -1) {
    std::string line = std::string(what) + "(" + U8(path);
    if (selection >= 0) line += "|" + std::to_string(selection);
    if (comments >= 0) line += "|" + std::to_string(comments);
    calls.push_back(line + ")");
  }

  SaveDialogAnswer m_answer;
  std::vector<GUID> m_omitted;
};

}  // namespace presenters::test
