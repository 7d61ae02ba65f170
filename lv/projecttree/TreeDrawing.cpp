// The project tree's drawing: cut nodes dimmed, and the pictures of related documents.

#include <algorithm>

#include "lv/projecttree/ProjectMgr.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ComCtrls.h"

void TProjectManager::OnTreeCustomDrawItem(vcl::TCustomTreeView* sender, vcl::TTreeNode* node, vcl::TCustomDrawState,
                                           bool&) {
  if (std::find(m_pCutNodes.begin(), m_pCutNodes.end(), node) != m_pCutNodes.end())
    sender->Canvas().Font().SetColor(vcl::clGrayText);
}

int TProjectManager::GetLinkImageIndex(const std::u16string& link) {
  const int fallback = m_nToolImageBase + tiRelatedDocument;
  std::u16string name = link;
  // A web address counts as a web page.
  if (name.rfind(u"http://", 0) == 0) name += u"default.htm";
  const auto slash = name.find_last_of(u"/\\");
  const auto dot = name.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return fallback;
  const std::u16string extension = platform::AsciiLower(std::u16string_view(name).substr(dot));
  if (auto it = m_IconCache.find(extension); it != m_IconCache.end()) return it->second;
  // The file type's own picture joins the item images once the desktop's icons are
  // reachable from the image lists; until then the related-document image stands in.
  return fallback;
}
