#pragma once
// One idea of a brainstorm diagram (a CT tree, an idea map or a fishbone): its texts, type,
// priority, comments, link and style, and its place in the tree of ideas.
//
// The brainstorm document owns every idea (CIdeas); each idea keeps its sub-ideas in a
// collection that owns nothing (CSharedIdeas) and knows its parent. Parent links follow
// the sub-idea collections: an idea added to one gets that idea as its parent, and loses it
// when removed from there while it is still that idea's child. An idea that is the idea
// itself or one of its ancestors is taken straight back out of the collection, so the
// parent links never form a loop; the walks up the tree also stop after a bounded number of
// steps, whatever a stored file holds.
//
// A setter that changes its field notifies the idea's observers (kind 0, data 0) and marks
// the idea and, while changes are tracked, the project dirty. The tag ties the idea to its
// shape in the drawing; a pasted idea takes a fresh one from the document it joins.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/document/Style.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CBrainstormDocument;
class CHyperlink;
class CIdea;

using CSharedIdeas = CObjectCollection<CIdea, CSharedObjectPolicy<CIdea>>;
using CIdeas = CObjectCollection<CIdea, CDefaultObjectPolicy<CIdea>>;

class CIdea : public CPersist<CIdea>,
              public CSubject<CIdea>,
              public CObserver<CIdea>,
              public CObserver<CSharedIdeas>,
              public CObserver<CStyle> {
  DECLARE_PERSIST_CLASS(CIdea)
 public:
  // 0 an ordinary idea, 1 an affinity (a heading over the ideas below it), 2 the central
  // question.
  enum EIdeaTypes : int32_t { itIdea = 0, itAffinity = 1, itCentralQuestion = 2 };
  // 0 none, 1 highest, 2 high, 3 medium, 4 low, 5 lowest.
  enum EIdeaPriorities : int32_t { ipNone = 0, ipHighest = 1, ipHigh = 2, ipMedium = 3, ipLow = 4, ipLowest = 5 };

  // With a document the idea joins its ideas at once and takes its next tag.
  explicit CIdea(CBrainstormDocument* document = nullptr);
  ~CIdea() override;

  virtual void SetTag(int tag);
  virtual int GetTag() const { return m_tag; }
  virtual void SetType(EIdeaTypes type);
  virtual EIdeaTypes GetType() const { return m_type; }
  virtual void SetCaption(const char16_t* caption);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  // The depth below the root: 0 without a parent.
  virtual int GetLevel() const;
  virtual void SetPriority(EIdeaPriorities priority);
  virtual EIdeaPriorities GetPriority() const { return m_priority; }
  virtual void SetComments(const char16_t* comments);
  virtual const char16_t* GetComments() const { return m_comments.c_str(); }
  // Never null.
  virtual CHyperlink* GetHyperlink() const;
  virtual void SetParent(CIdea* parent);
  virtual CIdea* GetParent() const { return m_parent; }
  // Keeps the first document; an untagged idea also joins its ideas and takes a tag.
  virtual void SetDocument(CBrainstormDocument* document);
  virtual CBrainstormDocument* GetDocument() const { return m_document; }
  // Observes the style it holds.
  virtual void SetStyle(CStyle* style);
  virtual CStyle* GetStyle() const { return m_style; }
  // Sub-ideas are added and removed through this collection.
  virtual CSharedIdeas* GetSubIdeas() const { return m_subIdeas; }
  // Cuts the sub-ideas (all descendants when asked) loose, destroying none.
  virtual void UnassignSubIdeas(bool wholeSubtree);
  // Destroys the sub-ideas through the document (all descendants when asked); without the
  // whole subtree the grandchildren stay in the document without a parent. A member that
  // cannot be removed stays where it is.
  virtual void DeleteSubIdeas(bool wholeSubtree);
  // Every descendant becomes an ordinary idea; the idea's own type stays.
  virtual void SetDescendantsIdeaType();
  // Whether the candidate is the parent, its parent and so on up.
  virtual bool HasAsParent(const CIdea* candidate) const;
  // The affinity that heads this idea, or null.
  virtual CIdea* GetAffinity();
  // The central question above this idea (or the idea itself), or null.
  virtual CIdea* GetCentralQuestion();

  // A sub-idea being destroyed leaves the sub-ideas.
  void OnNotify(CIdea* subject, int hint, std::intptr_t data) override;
  // The sub-idea collection: its additions and removals keep the parent links.
  void OnNotify(CSharedIdeas* subject, int hint, std::intptr_t data) override;
  // The style being destroyed: the document's default for the type, never the dying style.
  void OnNotify(CStyle* subject, int hint, std::intptr_t data) override;

  void OnPreLoad(CPersistStorage* storage);
  void OnPreSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 private:
  void Changed();
  void UnassignSubIdeas(bool wholeSubtree, std::unordered_set<const CIdea*>& visited);
  void DeleteSubIdeas(bool wholeSubtree, std::unordered_set<const CIdea*>& visited);
  void SetDescendantsIdeaType(std::unordered_set<const CIdea*>& visited);

  LONG m_tag = -1;
  EIdeaTypes m_type = itIdea;
  std::u16string m_caption;
  std::u16string m_name;
  EIdeaPriorities m_priority = ipNone;
  std::u16string m_comments;
  mutable CHyperlink* m_hyperlink = nullptr;  // made when first asked for (EnsureHyperlink)
  CIdea* m_parent = nullptr;
  CBrainstormDocument* m_document = nullptr;
  CStyle* m_style = nullptr;
  CSharedIdeas* m_subIdeas = nullptr;
};
