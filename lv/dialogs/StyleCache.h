#pragma once
// The style manager's cache over one document's named styles: one cache item per style
// that is not deleted, the states that New, Copy, Modify, Rename and Delete leave, and
// the commit that writes them into the document and tells the main window of each change
// (message kStylesChanged, wParam the change, lParam the style).
//
// A style made here is owned by its cache item until a commit adds it to the document's
// style collection. A deleted style gets its commit (a new GUID as its name, Type
// deleted, the message with scDeleted) and its item leaves the cache; one added and
// deleted again before a commit is freed then, since no document holds it. Destroying
// the cache frees whatever it still owns; the document's styles are never freed here.
// User-interface thread only.

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "lv/dialogs/CacheItem.h"
#include "platform/base/WinTypes.h"

class CDocument;

class CStyleCache {
 public:
  using Item = CCacheItem<CStyle>;
  // The main window's message after a committed change, and its wParam values.
  static constexpr UINT kStylesChanged = 4025;
  enum EStyleChange : WPARAM { scAdded = 1, scDeleted = 2, scModified = 3 };
  static constexpr int kMaxNewStyleNumber = 10000;

  // Caches every style of the document's collection whose Type is not deleted (a null
  // document caches none).
  explicit CStyleCache(CDocument* document);

  CCacheItems<CStyle>& Items() { return m_items; }
  CDocument* Document() const { return m_document; }

  // "New Style n" with the smallest n from 1 that no cached style carries (any case);
  // the last candidate when all are taken.
  std::u16string NewStyleName();
  // A user style of that name with the attributes the selection style sets (none without
  // one), not yet cached: the caller edits its working copy, then Add it or drop it.
  std::unique_ptr<Item> MakeNewStyle(const std::u16string& name, CStyle* selectionStyle);
  // Caches an added item.
  Item* Add(std::unique_ptr<Item> item);
  // A cached user copy of the item's working copy, named "Copy of " + its name.
  Item* Copy(Item& item);
  // Marks the item deleted; it leaves the listed styles.
  void Delete(Item& item);
  // The new name when it is not blank once trimmed (kept as typed); false otherwise.
  bool Rename(Item& item, const std::u16string& text);
  void Modified(Item& item) { item.SetState(Item::ciModified); }

  // Writes every change into the document and tells the main window, in cache order.
  void CommitChanges();

 private:
  void Notify(EStyleChange change, CStyle* style);

  CDocument* m_document;  // not owned
  CCacheItems<CStyle> m_items;
};
