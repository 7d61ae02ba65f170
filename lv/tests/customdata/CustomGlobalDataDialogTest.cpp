// The "Customize Data" dialog over a project of the project service: the summary of a
// category and a field, the tree and its filter, the selection's commands, deleting and
// the field clipboard.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomGlobalDataDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using lvtest::AddField;
using lvtest::MakeCategory;

namespace {

// Keys and names of project files reach the summary escaped; keys lose one leading "_".
TEST(CustomGlobalDataPreviewTest, KeysAndNamesShowEscapedAndWithoutTheirLeadingUnderscore) {
  // The category is never added to a project, so the unique_ptr owns it for the length of the
  // test.
  std::unique_ptr<CCustomCatalogItem> category(MakeCategory(u"_r<d>&\"x\""));
  category->SetItemFlag(IF_UINAME, u"R&D <lab>");
  AddField(category.get(), u"_f<i>", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  AddField(category.get(), u"plain", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  const std::u16string summary = CategoryPreviewHtml(category.get());
  // The ">" and "<" around the text tie it to the whole content of an element. A key that kept its
  // underscore would read ">_r" and not be found.
  EXPECT_NE(summary.find(u">r&lt;d&gt;&amp;&quot;x&quot;<"), std::u16string::npos) << platform::ToUtf8(summary);
  EXPECT_NE(summary.find(u">R&amp;D &lt;lab&gt;<"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Multiple entry"), std::u16string::npos);
  struct Case {
    const char16_t* key;
    const char16_t* shown;
  } cases[] = {{u"_f<i>", u">f&lt;i&gt;<"}, {u"plain", u">plain<"}};
  // "_f<i>" loses its underscore, while "plain" has none to lose and must come out whole.
  for (const Case& c : cases) {
    const std::u16string field = FieldPreviewHtml(category.get(), c.key);
    EXPECT_NE(field.find(c.shown), std::u16string::npos) << platform::ToUtf8(field);
    EXPECT_EQ(field.find(u"<i>"), std::u16string::npos);
  }
}

TEST(CustomGlobalDataPreviewTest, AListFieldMarksTheRowOfItsDefaultOnly) {
  std::unique_ptr<CCustomCatalogItem> category(MakeCategory(u"_part"));
  AddField(category.get(), u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
  category->SetPropertyFlag(u"_size", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
  struct Case {
    const char16_t* defaultValue;
    const char16_t* marked;  // the row text before the mark; null: no mark
  } cases[] = {{u"1", u"Large"}, {u"", nullptr}, {u"x", nullptr}};
  // The default is a list position counted from zero, so "1" marks Large. An empty default and "x"
  // name no row, and then no mark may appear at all.
  for (const Case& c : cases) {
    category->SetPropertyFlag(u"_size", PF_DEFAULT, c.defaultValue);
    const std::u16string html = FieldPreviewHtml(category.get(), u"_size");
    const size_t mark = html.find(u"&#10003;");
    if (!c.marked) {
      EXPECT_EQ(mark, std::u16string::npos);
      continue;
    }
    ASSERT_NE(mark, std::u16string::npos);
    EXPECT_GT(mark, html.find(c.marked));
    // Searching again from just past the first mark shows that no second row is marked.
    EXPECT_EQ(html.find(u"&#10003;", mark + 1), std::u16string::npos);
  }
}

// Opens the dialog over a project held by the project service, with one custom category "_office"
// in it. Open creates the dialog, so Node and TopCount may be used only after it. TearDown deletes
// the dialog before the services, because it works on their project.
class CustomGlobalDataDialogTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("customize-settings.xml"));
    // A fatal failure here skips the test body but still runs TearDown, which copes because the
    // dialog pointer is null until Open.
    ASSERT_NE(services->Project(), nullptr);
    offices = MakeCategory(u"_office");
    offices->SetItemFlag(IF_UINAME, u"R&D");
    AddField(offices, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    // The "%" and "^" show up any step on the way to a hint or a pasted field that treats the name
    // as more than plain text.
    offices->SetPropertyFlag(u"_name", PF_UINAME, u"Name 100% ^up");
    Data()->GetCustomCatalogItems()->Add(offices);
  }
  void TearDown() override {
    delete dialog;
    services.reset();
    VclTest::TearDown();
  }
  CDataDocument* Data() { return services->Project()->GetDataDoc(); }
  TCustomGlobalDataDialog& Open() {
    dialog = New<TCustomGlobalDataDialog>(nullptr);
    // Called directly, so the dialog is filled without its window being put on the screen.
    dialog->OnShow();
    return *dialog;
  }
  // Looks through the top-level nodes for the category and, when a field key is given, through
  // that category's children only. A field of the same key under another category is therefore not
  // mistaken for it; null means not in the tree.
  TTreeNode* Node(const std::u16string& categoryKey, const std::u16string& fieldKey = u"") {
    for (TTreeNode* node = dialog->tvDataTree->Items().GetFirstNode(); node; node = node->GetNextSibling()) {
      if (TCustomGlobalDataDialog::NodeKey(node) != categoryKey) continue;
      if (fieldKey.empty()) return node;
      for (TTreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (TCustomGlobalDataDialog::NodeKey(child) == fieldKey) return child;
    }
    return nullptr;
  }
  int TopCount() { return dialog->tvDataTree->Items().TopCount(); }

  std::unique_ptr<lvtest::CServicesProject> services;
  CCustomCatalogItem* offices = nullptr;
  TCustomGlobalDataDialog* dialog = nullptr;
};

TEST_F(CustomGlobalDataDialogTest, TheFilterShowsOnlyCustomCategoriesAndTheSelectionSetsTheCommands) {
  Open();
  const int all = TopCount();
  ASSERT_TRUE(Node(u"_office", u"_name"));
  dialog->tvDataTree->SetSelected(Node(u"_office"));
  EXPECT_TRUE(dialog->btnDelete->Enabled());
  EXPECT_FALSE(dialog->miCut->Enabled());
  EXPECT_EQ(dialog->btnAddField->Hint(), u"Add a Field to 'R&D'");
  // A menu caption takes a single "&" as the mark of its shortcut letter, so the one in the name
  // is doubled to be shown. The hint above holds the name as it is.
  EXPECT_EQ(dialog->miAddNewField->Caption(), u"&Add a Field to 'R&&D'...");
  EXPECT_NE(dialog->PreviewBody().find(u">office<"), std::u16string::npos);
  dialog->tvDataTree->SetSelected(Node(u"_office", u"_name"));
  EXPECT_TRUE(dialog->miCut->Enabled());
  EXPECT_EQ(dialog->btnDelete->Hint(), u"Delete Name 100% ^up");

  dialog->cbShowCustom->SetChecked(true);
  // The handler is run by hand after the box is set, so that the tree is filtered before it is
  // counted.
  dialog->OnShowCustomClick();
  EXPECT_EQ(TopCount(), 1);
  EXPECT_LE(TopCount(), all);
  EXPECT_TRUE(Node(u"_office"));
}

TEST_F(CustomGlobalDataDialogTest, AnsweringNoToTheDeleteQuestionChangesNothing) {
  Open();
  dialog->tvDataTree->SetSelected(Node(u"_office", u"_name"));
  vcltest::ExpectModalResult(u"TMessageForm", mrNo);
  dialog->OnDeleteClick();
  EXPECT_TRUE(offices->GetProperty(u"_name"));
  EXPECT_TRUE(Node(u"_office", u"_name"));
  vcltest::ExpectModalResult(u"TMessageForm", mrYes);
  // Nothing is selected again after the No, so this second delete also relies on the field having
  // stayed selected. After the Yes, both the definition and its tree node must be gone.
  dialog->OnDeleteClick();
  EXPECT_FALSE(offices->GetProperty(u"_name"));
  EXPECT_FALSE(Node(u"_office", u"_name"));
}

TEST_F(CustomGlobalDataDialogTest, AFieldPastedIntoItsOwnCategoryGetsANewNameAndKeyAndKeepsItsFlags) {
  Open();
  dialog->tvDataTree->SetSelected(Node(u"_office", u"_name"));
  dialog->OnTreeCopy();
  dialog->tvDataTree->SetSelected(Node(u"_office"));
  dialog->OnTreePaste();
  // "_name" is already taken in its own category, so the pasted field is given a fresh key and
  // caption. The second paste finds those taken too and appends 1 to both.
  EXPECT_TRUE(Node(u"_office", u"_new_field"));
  EXPECT_EQ(offices->GetPropertyFlag(u"_new_field", PF_UINAME, nullptr), u"New Field");
  EXPECT_EQ(offices->GetPropertyFlag(u"_new_field", PF_CONTROLTYPE, nullptr), u"1");
  dialog->tvDataTree->SetSelected(Node(u"_office"));
  dialog->OnTreePaste();
  EXPECT_EQ(offices->GetPropertyFlag(u"_new_field1", PF_UINAME, nullptr), u"New Field1");

  // Into another category the name with "%" and "^" arrives unchanged.
  CCustomCatalogItem* other = MakeCategory(u"_other");
  Data()->GetCustomCatalogItems()->Add(other);
  // The new category went straight into the data document, past the dialog. Running the filter
  // handler brings it into the tree, where the next line selects it.
  dialog->cbShowCustom->SetChecked(true);
  dialog->OnShowCustomClick();
  dialog->tvDataTree->SetSelected(Node(u"_other"));
  dialog->OnTreePaste();
  // The key is free in this category, so the field keeps both its key and its caption.
  EXPECT_EQ(other->GetPropertyFlag(u"_name", PF_UINAME, nullptr), u"Name 100% ^up");
}

TEST_F(CustomGlobalDataDialogTest, ADialogPictureShowsTheTreeAndTheSummary) {
  Open();
  dialog->SetBounds(0, 0, 640, 440);
  // The picture needs a real window of known size, so this test alone sets bounds and shows the
  // dialog.
  dialog->Show();
  dialog->tvDataTree->SetSelected(Node(u"_office", u"_name"));
  vcltest::SaveScreenshot(*dialog, "customize_data_dialog.png");
}

}  // namespace
