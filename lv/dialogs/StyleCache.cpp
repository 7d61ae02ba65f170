#include "lv/dialogs/StyleCache.h"

#include "core/document/Document.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "platform/vcl/Forms.h"

CStyleCache::CStyleCache(CDocument* document) : m_document(document) {
  CStyles* styles = document ? document->GetStyles() : nullptr;
  if (!styles) return;
  for (uint32_t i = 0; CStyle* style = styles->GetAt(i); ++i)
    if (style->GetType() != CStyle::styAnonymous) m_items.Add(new Item(style));
}

std::u16string CStyleCache::NewStyleName() {
  const std::u16string base = LoadLvString(IDS_NEW_STYLE) + u" ";
  std::u16string candidate;
  for (int n = 1; n <= kMaxNewStyleNumber; ++n) {
    candidate = base + groundwork::BaseIntToStr(n, 10);
    const std::u16string lower = groundwork::ToLower(candidate.c_str());
    const Item* taken = m_items.Find([this, &lower](Item* item) {
      CStyle* copy = item->GetCopy();
      return copy && groundwork::ToLower(copy->GetName()) == lower;
    });
    if (!taken) break;
  }
  return candidate;
}

std::unique_ptr<CStyleCache::Item> CStyleCache::MakeNewStyle(const std::u16string& name, CStyle* selectionStyle) {
  auto style = std::make_unique<CStyle>();
  style->SetName(name.c_str());
  style->SetType(CStyle::styUserDefined);
  if (selectionStyle) style->CopyStyleAttrs(selectionStyle, CStyle::cpyMasked);
  return std::make_unique<Item>(style.release(), ECacheOwnership::Owned);
}

CStyleCache::Item* CStyleCache::Add(std::unique_ptr<Item> item) {
  item->SetState(Item::ciAdded);
  Item* added = item.get();
  m_items.Add(item.release());
  return added;
}

CStyleCache::Item* CStyleCache::Copy(Item& item) {
  CStyle* source = item.GetCopy();
  if (!source) return nullptr;
  auto style = std::make_unique<CStyle>();
  style->SetType(CStyle::styUserDefined);
  style->CopyStyleAttrs(source, CStyle::cpyAll);
  style->SetName((u"Copy of " + std::u16string(source->GetName())).c_str());
  return Add(std::make_unique<Item>(style.release(), ECacheOwnership::Owned));
}

void CStyleCache::Delete(Item& item) { item.SetState(Item::ciDeleted); }

bool CStyleCache::Rename(Item& item, const std::u16string& text) {
  CStyle* copy = item.GetCopy();
  if (!copy || groundwork::Trim(text.c_str()).empty()) return false;
  copy->SetName(text.c_str());
  item.SetState(Item::ciModified);
  return true;
}

void CStyleCache::CommitChanges() {
  for (uint32_t i = 0; Item* item = m_items.GetAt(i); ++i) {
    switch (item->GetState()) {
      case Item::ciAdded: {
        CStyle* style = item->GetObject();
        if (m_document && m_document->GetStyles() && m_document->GetStyles()->Add(style)) item->ReleaseObject();
        Notify(scAdded, style);
        break;
      }
      case Item::ciDeleted: {
        CStyle* style = item->GetObject();
        if (!style) break;
        style->AssignName();
        style->SetType(CStyle::styAnonymous);
        item->SetState(Item::ciUnchanged);
        Notify(scDeleted, style);
        // The item leaves the cache: it frees its copy, and an added style deleted before
        // its commit, which no document holds; the document keeps its own deleted style.
        m_items.Remove(item);
        --i;  // the next item moved into this place (unsigned wrap-around brings 0 back)
        break;
      }
      case Item::ciModified: Notify(scModified, item->GetObject()); break;
      default: break;
    }
  }
}

void CStyleCache::Notify(EStyleChange change, CStyle* style) {
  if (vcl::TCustomForm* main = vcl::Application->MainForm())
    main->Perform(kStylesChanged, change, reinterpret_cast<LPARAM>(style));
}
