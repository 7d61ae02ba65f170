#pragma once
// Custom help: the help page that a user attaches to a tool document or a phase: a title,
// the location of the page (a web address or a file path), whether it opens in a window of
// its own, and an optional archived copy of the page (a web archive) kept in the project
// in a data storage named "CONTENT".
//
// Setters notify the observers with event kind 0 and data 0, set the dirty flag and,
// while changes are tracked, the project's; a dying custom help notifies kind 1.

#include <string>

#include "core/document/DataStorage.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CCustomHelp : public CPersist<CCustomHelp>, public CSubject<CCustomHelp> {
  DECLARE_PERSIST_CLASS(CCustomHelp)

 public:
  // A new help has an empty content storage named "CONTENT".
  CCustomHelp();
  ~CCustomHelp() override;

  // Null counts as empty.
  virtual void SetTitle(const char16_t* title);
  virtual const char16_t* GetTitle() const;
  // Null counts as empty.
  virtual void SetLocation(const char16_t* location);
  // The location comes from the project file, that is from outside: whoever opens it
  // must accept only http, https and plain file paths of .htm, .html and .mht pages, must
  // never hand it to a shell or a process launcher, and shows the page with scripting and
  // plug-ins off.
  virtual const char16_t* GetLocation() const;
  virtual void SetSeparateWindow(bool separateWindow);
  virtual bool GetSeparateWindow() const;
  // Title and location are both set.
  virtual bool IsEnabled() const;

  // An archived copy is present (the content storage is not empty).
  bool GetInternalStorage() const;
  // The content storage, still owned by the help; null when a loaded file held none. Its
  // archived page comes from the project file: it is shown with scripting and plug-ins
  // off, like the page at the location.
  CDataStorage* GetStorage() const;
  // Writes the archived copy's bytes to the file, replacing one that is there only once
  // every byte is written (platform::AtomicFileWriter, a user's document). True when the
  // file was replaced; false without a content storage, and when the file cannot be
  // written (a file that was there stays as it was; a device is never written).
  bool SaveStorageToFile(const char16_t* path) const;

 private:
  void Changed();

  std::u16string m_title;
  std::u16string m_location;
  bool m_separateWindow = false;
  CDataStorage* m_content = nullptr;
};
