// The wizard viewer: the list of wizards and the pages it may open, each wizard's settings
// file, and a test page whose script reaches the four helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/forms/FormDoc.h"
#include "groundwork/FileUtil.h"
#include "lv/dialogs/PluginViewer.h"
#include "lv/dialogs/WizardFiles.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The folder ends in a slash, because paths are formed by appending to it directly.
const std::u16string kWizards = platform::FromUtf8(lvtest::DataFile("dialogs/wizards/"));

TEST(WizardFiles, NamesFromTheListBecomeSafeNamesInsideTheWizardsFolder) {
  // Slashes, backslashes, colons and non-ASCII letters are dropped, while dots, spaces and digits
  // stay. "../outside" therefore becomes the single name "..outside", but ".." alone would still
  // mean the parent folder and becomes empty. A name of 300 characters is cut to
  // kMaxWizardNameChars.
  const struct {
    std::u16string name, safe;
  } names[] = {{u"risk", u"risk"},
               {u"../outside", u"..outside"},
               {u"..", u""},
               {u"a/b\\c:d", u"abcd"},
               {u"Risk table 2.htm", u"Risk table 2.htm"},
               {u"\u00e9t\u00e9", u"t"},
               {std::u16string(300, u'x'), std::u16string(kMaxWizardNameChars, u'x')}};
  for (const auto& n : names) EXPECT_EQ(SafeWizardName(n.name), n.safe) << lvtest::Utf8(n.name);

  std::u16string id;
  // Wizards are counted from 1 in the list, and the page lies in a folder named after the wizard's
  // id.
  EXPECT_EQ(WizardPagePath(kWizards, 1, &id), kWizards + u"risk/wizard.htm");
  EXPECT_EQ(id, u"risk");
  EXPECT_EQ(WizardPagePath(kWizards, 2), u"") << "an id that climbs out";
  EXPECT_EQ(WizardPagePath(kWizards, 3), u"") << "a source that climbs out";
  EXPECT_EQ(WizardPagePath(kWizards, 4), u"") << "a link whose target lies outside";
  // Numbers outside the list, below or above, give an empty path, just as a refused entry does.
  EXPECT_EQ(WizardPagePath(kWizards, 0), u"");
  EXPECT_EQ(WizardPagePath(kWizards, 99), u"");
  // An entry needs an id and the root element Wizards. Text that does not parse gives no entry
  // either.
  EXPECT_FALSE(ParseWizardEntry("<Wizards><Wizard id='' source='a.htm'/></Wizards>", 1));
  EXPECT_FALSE(ParseWizardEntry("<Other><Wizard id='a' source='a.htm'/></Other>", 1));
  EXPECT_FALSE(ParseWizardEntry("not xml", 1));
}

TEST(WizardFiles, RefusedKeysAndValuesWriteNothingAndReadEmpty) {
  // A setting is one "key=value" line under a bracketed header. An equals sign, a bracket or a
  // line break in the key, or a line break in the value, would change how the file is read back,
  // so these are refused. An empty key is refused too, but an empty value is a valid setting.
  const struct {
    std::u16string key, value;
    bool written;
  } cases[] = {{u"colour", u"red", true}, {u"a=b", u"x", false},  {u"[x", u"x", false},   {u"x]", u"x", false},
               {u"a\rb", u"x", false},    {u"a\nb", u"x", false}, {u"k", u"a\nb", false}, {u"k", u"a\rb", false},
               {u"", u"x", false},        {u"k", u"", true}};
  for (const auto& c : cases) {
    const std::optional<std::string> written = WithWizardSetting("[Settings]\n", c.key, c.value);
    EXPECT_EQ(written.has_value(), c.written) << lvtest::Utf8(c.key);
    if (written) {
      EXPECT_EQ(FindWizardSetting(*written, c.key), c.value);
    }
    if (!IsWizardSettingKey(c.key)) {
      // The refused key is put into the text by hand, as if something else had written the file:
      // the reader has to turn it down by itself and not rely on the check made when writing.
      EXPECT_EQ(FindWizardSetting("[Settings]\n" + lvtest::Utf8(c.key) + "=x\n", c.key), u"");
    }
  }
  // A key is replaced in its section, kept out of other sections, and found without case.
  std::string text = "[Other]\ncolour=blue\n[Settings]\ncolour=red\nsize=2\n";
  // The new line takes the old one's place before size and carries the spelling of the new key.
  text = *WithWizardSetting(text, u"COLOUR", u"green");
  EXPECT_EQ(text, "[Other]\ncolour=blue\n[Settings]\nCOLOUR=green\nsize=2\n");
  EXPECT_EQ(FindWizardSetting(text, u"Colour"), u"green");
  // This text has no [Settings] section and no line break at its end. A break must be added after
  // x=1 before the header, or both would share a line.
  EXPECT_EQ(*WithWizardSetting("[Other]\nx=1", u"k", u"v"), "[Other]\nx=1\n[Settings]\nk=v\n");
  // The limit also holds for reading: 5000 stored characters come back cut to
  // kMaxWizardValueChars.
  EXPECT_EQ(FindWizardSetting("[Settings]\nk=" + std::string(5000, 'v'), u"k").size(), kMaxWizardValueChars);
}

TEST(WizardFiles, SettingsLiveInTheUsersConfigurationFolder) {
  const std::u16string path = WizardSettingsPath(u"risk");
  EXPECT_EQ(path, platform::FromUtf8(platform::SpecialFolder(26)) + u"Corvanta/Lumivane/Wizards/risk/settings.ini");
  // What a wizard stores must not end up among the installed pages.
  EXPECT_EQ(path.find(kWizards), std::u16string::npos);
  // With ".." as a folder name the file would land outside the wizard's own folder, so there is no
  // path at all.
  EXPECT_EQ(WizardSettingsPath(u".."), u"");
}

// The form view's part: a form of the open project and no live page.
class CTestHost : public IPluginViewerHost {
 public:
  CFormDocument* GetFormDocument() override { return form; }
  IHTMLDocument2* GetHtmlDocument() override { return html; }
  // Bare pointers that the host does not own. A test sets them before it opens the viewer and
  // keeps their objects alive for as long as the viewer may ask; null means that there is no form
  // or no page.
  CFormDocument* form = nullptr;
  IHTMLDocument2* html = nullptr;
};

class PluginViewerTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    // The base class comes first, because the form is built on the project that it provides.
    lvtest::DataDialogTest::SetUp();
    form = std::make_unique<CFormDocument>(project);
  }
  void TearDown() override {
    // The form refers to the project, so it goes before the base class takes the project down.
    form.reset();
    lvtest::DataDialogTest::TearDown();
  }
  // A shown viewer of wizard `number` of the test list.
  std::unique_ptr<TPluginViewer> Open(int number) {
    std::u16string id;
    auto viewer = std::make_unique<TPluginViewer>(Application, &host, u"risk");
    // The viewer is built as "risk" whatever the number, and its page is then replaced by the one
    // asked for. This happens before Show, as the page has to be known when the viewer opens.
    viewer->pagePath = WizardPagePath(kWizards, number, &id);
    // The installed pages' folder is trusted as the locale's resources are.
    viewer->wbBrowser->Browser().AllowFolder(platform::ToUtf8(kWizards), /*trusted=*/true);
    viewer->Show();
    // Gives the page a turn to load and run its script before the caller looks at the result.
    Application->ProcessMessages();
    return viewer;
  }
  // Returns the inner text of the element with this id. A missing document, interface or element
  // gives an empty string, so a test that expects text also notices a page that failed to load.
  static std::u16string Text(TPluginViewer& viewer, const char16_t* id) {
    auto* document = static_cast<IHTMLDocument2*>(viewer.wbBrowser->Document());
    void* doc3 = nullptr;
    if (!document || document->QueryInterface(IID_IHTMLDocument3, &doc3) != S_OK) return u"";
    // QueryInterface has already added a reference. Adopt takes that one over, so it is released
    // once on return.
    auto held = platform::ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(doc3));
    ATL::CComBSTR name(id);
    IHTMLElement* element = nullptr;
    if (held->getElementById(name, &element) != S_OK || !element) return u"";
    auto kept = platform::ComPtr<IHTMLElement>::Adopt(element);
    BSTR text = nullptr;
    element->get_innerText(&text);
    // The string belongs to the caller: it is copied by its stored length and then freed. A null
    // result reads as empty.
    std::u16string out = text ? std::u16string(text, platform::SysStringLen(text)) : u"";
    platform::SysFreeString(text);
    return out;
  }

  std::unique_ptr<CFormDocument> form;
  CTestHost host;
};

}  // namespace

TEST_F(PluginViewerTest, APageScriptReachesTheFourHelpers) {
  // Starts without a settings file, so that the keys read at the end come from this run's script.
  groundwork::DeleteFile(WizardSettingsPath(u"risk"));
  auto* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_cost", u"Cost"}});
  // The form view's live page.
  auto* view = New<TForm>(Application);
  auto* page = new TCppWebBrowser(view);
  page->SetParent(view);
  view->Show();
  ASSERT_EQ(page->Browser().Load("<html><head><title>Form view</title></head><body></body></html>",
                                 u"res://lv/form.htm", /*trusted=*/true),
            S_OK);
  // The host is filled before the viewer opens, because the page's script asks for the form and
  // the live page while it loads.
  host.form = form.get();
  host.html = static_cast<IHTMLDocument2*>(page->Document());
  auto viewer = Open(1);
  EXPECT_EQ(viewer->Caption(), u"Risk wizard");
  EXPECT_EQ(viewer->ClientWidth(), 600);  // "abc" leaves the height
  EXPECT_EQ(viewer->ClientHeight(), 480);
  EXPECT_FALSE(SaveScreenshot(*viewer, "wizard.png").empty());
  // Semicolons part the text into four: the stored colour, the category names ending with _risk
  // and its field _cost, the title of the form view's page, and "unknown".
  EXPECT_EQ(Text(*viewer, u"out"),
            u"red|||;tool,activity,vsmshapedata,teammember,task,xvariable,yvariable,_risk|Risk|_cost|Cost|;data|form|"
            u"Form view;unknown");

  // configparser reads what the script wrote, in the section "Settings".
  const std::string program = lvtest::FreshPath("dialogs/wizard-settings.py");
  lvtest::WriteAll(program,
                   "import sys, configparser\n"
                   "c = configparser.ConfigParser()\n"
                   "c.read(sys.argv[1])\n"
                   "print(c['Settings']['colour'], c['Settings']['owner'], sorted(c['Settings']))\n");
  // The sorted list shows that the section holds these two keys and no more. configparser turns
  // keys into lower case, so this says nothing about the spelling in the file.
  EXPECT_EQ(
      lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(platform::ToUtf8(WizardSettingsPath(u"risk")))),
      "red Ann ['colour', 'owner']\n");
}

TEST_F(PluginViewerTest, APageAsksForAtMostTheWorkArea) {
  auto viewer = Open(5);
  const TRect area = Screen->WorkAreaRect();
  EXPECT_LE(viewer->Width(), area.Width());
  EXPECT_LE(viewer->Height(), area.Height());
  // Without a lower bound the test would also pass for a page whose request for a size had no
  // effect.
  EXPECT_GT(viewer->ClientWidth(), 640);
}

TEST_F(PluginViewerTest, APageThatClosesTheViewerOrItsWindowClosesTheViewer) {
  for (int number : {6, 7}) {
    auto viewer = Open(number);
    // A close that the page asked for during Open may still be waiting in the queue.
    Application->ProcessMessages();
    // Closing must not free the viewer: the unique_ptr still owns it, and its members are read
    // here afterwards.
    EXPECT_FALSE(viewer->Visible()) << number;
    EXPECT_EQ(viewer->wbBrowser, nullptr) << "the browser goes before the window closes";
  }
}
