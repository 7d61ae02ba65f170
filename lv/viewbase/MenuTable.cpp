// The menu builder's untemplated part: an item's description, its action and the index.
#include "lv/viewbase/MenuTable.h"

#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"

using namespace vcl;

void CMenuItems::Describe(TMenuItem& item, const char16_t* name, const char16_t* caption, int tag, TShortCut shortCut,
                          EMenuRow kind) {
  if (name) item.SetName(name);
  item.SetCaption(caption);
  item.SetTag(tag);
  item.SetShortCut(shortCut);
  item.SetVisible(kind != EMenuRow::kHidden);
}

void CMenuItems::Follow(TMenuItem& item, std::u16string_view action, std::initializer_list<TBasicAction*> actions) {
  for (TBasicAction* candidate : actions)
    if (candidate && candidate->Name() == action) item.SetAction(candidate);
}

TMenuItem* CMenuItems::Find(std::u16string_view name) const {
  const auto found = m_items.find(name);
  return found == m_items.end() ? nullptr : found->second;
}

TComponent* NamedMenuContainer(std::u16string_view name, TComponent* main, TComponent* view) {
  if (platform::EqualsNoCaseAscii(name, u"main")) return main;
  if (platform::EqualsNoCaseAscii(name, u"view")) return view;
  return nullptr;
}
