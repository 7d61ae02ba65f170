#pragma once
// One slide of a presentation: a title, a zoom in percent and its named data storages. The
// storage "slide-xml" holds the slide's drawing as diagram XML, which the slide view writes
// and reads; the slide keeps the text and never looks inside it.
//
// The setters notify the observers with kind 0 and data 0 (the whole record), mark the slide
// dirty and, while changes are tracked, the project; the current value again does nothing.
// The storages are written after the fields as a collection without a name; reading them
// replaces every storage the slide held, the constructor's empty "slide-xml" included.

#include <string>

#include "core/document/DataStorage.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CSlide : public CPersist<CSlide>, public CSubject<CSlide> {
  DECLARE_PERSIST_CLASS(CSlide)
 public:
  // Title "Slide", zoom 100, and one empty storage "slide-xml" in the text format.
  CSlide();

  virtual void SetTitle(const char16_t* title);
  virtual const char16_t* GetTitle() const { return m_title.c_str(); }
  virtual void SetZoom(LONG zoom);
  virtual LONG GetZoom() const { return m_zoom; }
  virtual CDataStorages* GetStorages() { return &m_storages; }

  // The first storage named exactly "slide-xml", or null when the stored slide has none.
  CDataStorage* GetXml() const;

  // The storages, after the fields, as the reader and writer call them.
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 private:
  void Changed();

  std::u16string m_title = u"Slide";
  LONG m_zoom = 100;
  CDataStorages m_storages;
};

// The slides of a presentation, in order; owns them.
using CSlides = CObjectCollection<CSlide, CDefaultObjectPolicy<CSlide>>;
