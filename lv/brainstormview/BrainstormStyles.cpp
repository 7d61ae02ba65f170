// The default styles of the idea types and the title, the restyling of a node whose idea
// changes type, and the styles shared through the document's collection.

#include "core/document/PropertyMap.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowShape.h"
#include "platform/vcl/Forms.h"

using namespace vcl;

namespace {

// The main window's message: the style list changed (wParam 1, lParam the style).
constexpr UINT kStylesChangedMessage = 4025;

constexpr const char16_t* kDefaultsKey = u"\\Defaults\\";
constexpr const char16_t* kTitleKind = u"Title";

CStyle* StyleNamed(CStyles* styles, const std::u16string& name) {
  if (!styles) return nullptr;
  return styles->Find(CStyleFindByName(name.c_str()));
}

}  // namespace

CStyle* TBrainstormView::LookupDefaultStyle(const std::u16string& kindName, CDocument* document) {
  if (!document) return nullptr;
  CPropertyMap& map = *document->GetPropertyMap();
  const std::u16string key = kDefaultsKey + kindName;
  const char16_t* stored = map.Contains(key.c_str(), false) ? map.FindValue(key.c_str()) : nullptr;
  if (CStyle* named = StyleNamed(document->GetStyles(), stored ? stored : u"")) return named;
  if (CStyle* kind = StyleNamed(document->GetStyles(), kindName)) {
    map.SetValue(key.c_str(), kindName.c_str());
    return kind;
  }
  const std::u16string name = u"Default " + kindName;
  auto* style = new CStyle();
  style->SetName(name.c_str());
  style->SetType(CStyle::styUserDefined);
  document->GetStyles()->Add(style);
  map.SetValue(key.c_str(), name.c_str());
  return style;
}

void TBrainstormView::InitDefaultStyles() {
  if (!m_doc) return;
  m_titleStyle = LookupDefaultStyle(kTitleKind, m_doc);
  CStyle* affinity = LookupDefaultStyle(LoadLvString(IDS_BS_AFFINITY), m_doc);
  CStyle* centralQuestion = nullptr;
  CStyle* idea = nullptr;
  const EBrainstormTypes kind = m_doc->GetType();
  if (BrainstormHelpContext(kind) != 0) {
    centralQuestion = LookupDefaultStyle(DefaultCaption(kind, CIdea::itCentralQuestion), m_doc);
    idea = LookupDefaultStyle(DefaultCaption(kind, CIdea::itIdea), m_doc);
  }
  m_doc->SetDefaultStyle(CIdea::itCentralQuestion, centralQuestion);
  m_doc->SetDefaultStyle(CIdea::itAffinity, affinity);
  m_doc->SetDefaultStyle(CIdea::itIdea, idea);
}

CStyle* TBrainstormView::FindStyleByName(const std::u16string& name) const {
  return m_doc ? StyleNamed(m_doc->GetStyles(), name) : nullptr;
}

CStyle* TBrainstormView::FindStyleByDescription(CStyle* style) const {
  return m_doc && style ? ::FindStyleByDescription(*m_doc, *style) : nullptr;
}

// The document's collection takes the style and the main window's style lists follow.
void TBrainstormView::AdoptStyle(CStyle* style) {
  m_doc->GetStyles()->Add(style);
  if (TCustomForm* main = Application ? Application->MainForm() : nullptr)
    SendMessage(main->Handle(), kStylesChangedMessage, 1, reinterpret_cast<LPARAM>(style));
}

void TBrainstormView::RestyleNode(TFlowShape* node, CStyle* newDefault, CStyle* oldDefault) {
  if (!node || !m_doc) return;
  auto style = std::make_unique<CStyle>();
  CStyle* current = FindStyleByName(node->Style());
  style->CopyStyleAttrs(current ? current : oldDefault, CStyle::cpyAll);
  style->SetName(node->Style().c_str());
  style->ReplaceStyle(oldDefault, newDefault);
  CStyle* result = FindStyleByDescription(style.get());
  if (!result) {
    result = style.release();
    result->AssignName();
    AdoptStyle(result);
  }
  result->SetMask(static_cast<uint32_t>(-1));
  ApplyStyle(result, node);
  ApplyIdeaWidth(node, ESubIdeas::kKeep);
}

void TBrainstormView::ApplyStyle(CStyle* style, TFlowItem* item) {
  TDiagramView::ApplyStyle(style, item);
  if (!style || !item) return;
  if (auto* idea = static_cast<CIdea*>(item->Data); idea && dynamic_cast<TFlowNode*>(item)) idea->SetStyle(style);
}
