// A picture pasted (Edit > Paste, Ctrl+V) into a rich-text field of the project data page and
// of a category's page: it goes into the field of the page's data item, is drawn in the
// field, and is there again after the project is saved and opened anew.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/FieldPageView.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/ComBSTR.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

namespace field_page_pictures {

using e2e::Utf8;
using platform::ComPtr;

// The pasted picture's one colour.
constexpr unsigned kGreen = 0xFF10C820;

class FieldPagePictures : public e2e::E2eTest {
 protected:
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
  TFieldPageView& Page() {
    auto* view = dynamic_cast<TFieldPageView*>(ActiveView());
    if (!view || !view->wbBrowser) throw vcltest::FindError("the active view is no field page");
    return *view;
  }
  // The new field dialog answered as a user answers it: the name typed, then the field's type
  // chosen in its list.
  std::function<void(vcl::TCustomForm&)> RichTextField(std::u16string_view name) {
    return [this, name](vcl::TCustomForm& form) {
      auto& fields = static_cast<TNewFieldDialog&>(form);
      Click(*fields.ebDisplayName);
      TypeText(name);
      // The list opens on a click; a click on the type's row takes it.
      const int index = fields.cbFieldType->Items().IndexOf(u"Rich Text");
      const int count = fields.cbFieldType->Items().Count();
      Click(*fields.cbFieldType);
      Pump();
      QWidget* list = QApplication::activeWindow();
      if (!list || index < 0 || count <= 0) throw vcltest::FindError("the list of field types did not open");
      const int row = list->height() / count;
      QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, row * index + row / 2));
      Pump();
      if (fields.cbFieldType->Text() != u"Rich Text")
        throw vcltest::FindError("the field's type is " + Utf8(fields.cbFieldType->Text()));
      Click(*fields.btnOk);
    };
  }
  // The page's rich-text field: its element and its data path.
  ComPtr<IHTMLElement> RichField(std::u16string& path) {
    CHtmlElemFindByAttribute fields(u"clv:control", u"richtext", /*stopAtFirst=*/false);
    IterateHtmlDoc(Page().wbBrowser->Document(), &fields);
    for (int i = 0; i < fields.GetNumberOfElements(); ++i) {
      ComPtr<IHTMLElement> element;
      fields.GetElement(ComOut(element), i);
      LONG width = 0;
      if (element) element->get_offsetWidth(&width);
      if (width <= 0) continue;
      path = GetHTMLNodeAttributeText(element.get(), u"clv:datasrc");
      return element;
    }
    return nullptr;
  }
  // The pixels of the picture's colour the page shows.
  int GreenPixels(const std::string& step) {
    const QImage shot(QString::fromStdString(Screenshot(step)));
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        green += qAbs(qRed(p) - 0x10) < 24 && qAbs(qGreen(p) - 0xC8) < 24 && qAbs(qBlue(p) - 0x20) < 24;
      }
    return green;
  }
  // How the user pastes: Edit > Paste, or Ctrl+V in the field.
  enum class EPasteBy { kMenu, kKey };
  // Pastes the picture into the page's rich-text field; saves, opens the project again on
  // `node` and checks the picture is drawn and kept in the data item.
  void PasteSaveAndReopen(const std::u16string& node, const std::string& what, EPasteBy by) {
    Wait(300);
    std::u16string path;
    ComPtr<IHTMLElement> field = RichField(path);
    ASSERT_TRUE(field) << what << ": the page shows no rich-text field";
    vcl::Clipboard().SetBitmap(gfx::Bitmap(40, 30, gfx::Color(kGreen)));
    Pump();
    ClickPageElement(*Page().wbBrowser, *field, u"the rich-text field");
    if (by == EPasteBy::kMenu)
      ClickMenu(u"Edit", u"Paste");
    else
      PressControlKey('V');
    Pump();
    EXPECT_GT(GreenPixels(what + "-pasted"), 900) << what << ": the pasted picture is not drawn";
    ClickTreeNode(node);  // the caret leaves the field
    Pump();
    Save();
    EXPECT_TRUE(Exit()) << what << ": saved, nothing is left to ask";
    Stop();
    Start();
    DoubleClickTreeNode(node);
    Wait(200);
    EXPECT_GT(GreenPixels(what + "-reopened"), 900) << what << ": the picture is not drawn after a reopen";
    const std::size_t slash = path.rfind(u'/');
    const std::u16string type = path.substr(1, slash - 1), property = path.substr(slash + 1);
    CDataItem* item = nullptr;
    FindCategoryAndItem(type.c_str(), Tree().GetProject()->GetDataStore(), nullptr, &item);
    ASSERT_NE(item, nullptr) << what;
    EXPECT_FALSE(item->GetProperty(property.c_str(), CDataItem::paoImageData).empty())
        << what << ": the picture is not kept in the data item";
    EXPECT_NE(item->GetProperty(property.c_str()).find(u"zid://picture/"), std::u16string::npos)
        << what << ": " << Utf8(item->GetProperty(property.c_str()));
    EXPECT_TRUE(Exit());
  }
  vcltest::TClipboardInPlace clipboard;  // the process's own, not the desktop's
};

TEST_F(FieldPagePictures, APictureInTheProjectDataIsDrawnAndKept) {
  Start();
  DoubleClickTreeNode(u"Financial Data");
  vcltest::ExpectModal(u"TNewFieldDialog", RichTextField(u"Evidence"));
  ClickPaneLink(u"add_new_link");
  Pump();
  PasteSaveAndReopen(u"Financial Data", "project data", EPasteBy::kMenu);
}

TEST_F(FieldPagePictures, APictureInACategorysPageIsDrawnAndKept) {
  Start();
  MakeSingleValueCategory(u"Supplier Audit", RichTextField(u"Evidence"));
  Pump();
  PasteSaveAndReopen(u"Supplier Audit", "category", EPasteBy::kKey);
}

}  // namespace field_page_pictures
