#pragma once
// The brainstorm tool document: a CT tree, an idea map or a fishbone. It owns every idea
// of the diagram in one collection, keeps the drawing in its "diagram-xml" storage, its
// title and kind, the counter that tags ideas ("AutoInc", only growing) and the default
// style of each idea type, which the brainstorm view sets and which the document does not
// store. A default whose style is destroyed is cleared, so no idea takes a dying style.
//
// Title, type and counter change silently: they mark nothing dirty. The document prints
// and exports through the diagram markup (core/processmap/DiagramMarkup.h).

#include <cstdint>
#include <map>
#include <string>

#include "core/brainstorm/Idea.h"
#include "core/document/Document.h"

// 0 a CT tree, 1 an idea map, 2 a fishbone.
enum EBrainstormTypes : int32_t { btCTTree = 0, btIdeaMap = 1, btFishbone = 2 };

class IBrainstormTypeProvider : public INameProvider {
 public:
  virtual EBrainstormTypes GetType() const = 0;
};

using CDefaultStylesMap = std::map<CIdea::EIdeaTypes, CStyle*>;

class CBrainstormDocument : public CPersist<CBrainstormDocument>,
                            public CDocument,
                            public CObserver<CIdeas>,
                            public CObserver<CIdea>,
                            public IMarkupSource,
                            public IBrainstormTypeProvider,
                            public CObserver<CStyle> {
  DECLARE_PERSIST_DERIVED_CLASS(CBrainstormDocument, CDocument)
 public:
  explicit CBrainstormDocument(CDocument* parent = nullptr);
  ~CBrainstormDocument() override;

  // Null counts as empty.
  void SetTitle(const char16_t* title);
  const char16_t* GetTitle() const { return m_title.c_str(); }
  virtual void SetType(EBrainstormTypes type);
  EBrainstormTypes GetType() const override { return m_type; }
  const char16_t* GetName() const override { return CDocument::GetName(); }
  // The "diagram-xml" storage; null when the storages hold none.
  CDataStorage* GetData() override;

  CIdeas* GetIdeas() { return m_ideas; }
  // Raises the counter and returns it: 1 for the first tag of a new document.
  int GetNextTag() { return ++m_autoInc; }
  // The first idea of type 2, or null.
  CIdea* GetCQ() const;
  // The first idea whose caption equals the text, letter case ignored (null counts as the
  // empty text); null when none does.
  CIdea* GetIdea(const char16_t* caption) const;

  void SetDefaultStyle(CIdea::EIdeaTypes type, CStyle* style);
  CStyle* GetDefaultStyle(CIdea::EIdeaTypes type) const;

  // Kind 2 and 3 of the collection: the document observes its ideas.
  void OnNotify(CIdeas* ideas, int hint, std::intptr_t data) override;
  // Kind 1: an idea destroyed while still in the collection leaves it.
  void OnNotify(CIdea* idea, int hint, std::intptr_t data) override;
  // A default style being destroyed leaves the map.
  void OnNotify(CStyle* style, int hint, std::intptr_t data) override;
  using CDocument::OnNotify;

  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override { return 1; }

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 private:
  LONG m_autoInc = 0;
  std::u16string m_title;
  EBrainstormTypes m_type = btFishbone;
  CIdeas* m_ideas = nullptr;
  CDefaultStylesMap m_defaultStyles;
};
