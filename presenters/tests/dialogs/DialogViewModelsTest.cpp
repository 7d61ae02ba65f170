// The application dialog factories of both editions, and the spell-check,
// find-and-replace and customize-homepage view models.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "platform/base/Utf.h"
#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "presenters/dialogs/SpellCheckDialogViewModel.h"
#include "presenters/tests/dialogs/DialogTestSupport.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::AboutCollaborators;
using test::FakeMainWindow;
using test::FixedUrl;

// Checks which view model class each edition's factory builds for a dialog id, and then the texts,
// paths and page numbers in which the editions differ. The factory tests share a main window
// filled with test doubles, from which the view models take their collaborators during
// construction. The window is declared first because the collaborators register with it as they
// are built. The remaining tests create their view models directly and need no window.
class DialogFactoryTest : public ::testing::Test {
 protected:
  // AboutCollaborators does not register the dashboard address, so it is added here. SetUp runs
  // before the test body, so a later Omit in a test still takes the address away.
  void SetUp() override { window.Provide(IID_IDashboardUrlProvider, static_cast<IDashboardUrlProvider*>(&url)); }

  FakeMainWindow window;
  AboutCollaborators collaborators{window};
  FixedUrl url;
};

// Asks for the same dialog twice and owns both results, which checks the class and also that the
// factory builds a new object per call.
template <class Expected>
void ExpectCreates(IDialogFactory& factory, const GUID& dialogId) {
  std::unique_ptr<IGenericDialogViewModel> first(factory.CreateDialogViewModel(dialogId));
  std::unique_ptr<IGenericDialogViewModel> second(factory.CreateDialogViewModel(dialogId));
  // A dynamic_cast of a null pointer gives null, so this line also catches a factory that does not
  // know the id.
  EXPECT_NE(dynamic_cast<Expected*>(first.get()), nullptr) << typeid(Expected).name();
  // Both objects are alive at this point, so equal addresses could only mean one shared object,
  // which the two owners would then delete twice.
  EXPECT_NE(first.get(), second.get());
}

TEST_F(DialogFactoryTest, EachDialogIdGivesTheViewModelOfTheFactorysEdition) {
  CTraditionalApplicationDialogFactory desktop(&window);
  ExpectCreates<CTraditionalOptionsDialogViewModel>(desktop, kOptionsDialogId);
  ExpectCreates<CTraditionalAboutDialogViewModel>(desktop, kAboutDialogId);
  ExpectCreates<CTraditionalSpellCheckDialogViewModel>(desktop, kSpellCheckDialogId);
  ExpectCreates<CTraditionalFindReplaceDialogViewModel>(desktop, kFindReplaceDialogId);

  CTessarinApplicationDialogFactory server(&window);
  ExpectCreates<CTessarinOptionsDialogViewModel>(server, kOptionsDialogId);
  ExpectCreates<CTessarinAboutDialogViewModel>(server, kAboutDialogId);
  ExpectCreates<CTessarinSpellCheckDialogViewModel>(server, kSpellCheckDialogId);
  ExpectCreates<CTessarinFindReplaceDialogViewModel>(server, kFindReplaceDialogId);

  for (IDialogFactory* factory : {static_cast<IDialogFactory*>(&desktop), static_cast<IDialogFactory*>(&server)}) {
    // An id that names no dialog is answered with null, not with an exception, so callers have to
    // test the result.
    EXPECT_EQ(factory->CreateDialogViewModel(IID_IApplicationSettings), nullptr);
    EXPECT_EQ(factory->CreateDialogViewModel(GUID{}), nullptr);
  }
}

TEST_F(DialogFactoryTest, ConstructionErrorsReachTheCaller) {
  // The options view model of the server edition needs the dashboard address while that of the
  // desktop edition does not, so the same window makes one factory throw and lets the other
  // succeed.
  window.Omit(IID_IDashboardUrlProvider);
  CTessarinApplicationDialogFactory server(&window);
  EXPECT_THROW(server.CreateDialogViewModel(kOptionsDialogId), std::runtime_error);
  CTraditionalApplicationDialogFactory desktop(&window);
  EXPECT_NE(std::unique_ptr<IGenericDialogViewModel>(desktop.CreateDialogViewModel(kOptionsDialogId)), nullptr);
}

TEST(SpellCheckDialogViewModelTest, EachEditionKeepsBothDictionariesInAFolderOfItsOwn) {
  const std::string localData = lvtest::FreshFolder("spell-localdata");
  // The data folder is redirected before the view models are created, so the expected paths lie in
  // the test's own folder. localData ends in a slash, which is why the product name is appended
  // without one.
  lvtest::ScopedEnv xdg("XDG_DATA_HOME", localData);
  CTraditionalSpellCheckDialogViewModel desktop;
  CTessarinSpellCheckDialogViewModel server;
  const std::u16string local = platform::FromUtf8(localData);
  EXPECT_EQ(desktop.GetUserDictionaryPath(), local + u"Lumivane/user.adu");
  EXPECT_EQ(desktop.GetProjectDictionaryPath(), local + u"Lumivane/project.adu");
  EXPECT_EQ(server.GetUserDictionaryPath(), local + u"Tessarin Tools/user.adu");
  EXPECT_EQ(server.GetProjectDictionaryPath(), local + u"Tessarin Tools/project.adu");
  EXPECT_EQ(desktop.GetFinishedMessage(), u"Lumivane has finished spell-checking the document.");
  EXPECT_EQ(server.GetFinishedMessage(), u"Tessarin Tools has finished spell-checking the document.");
  EXPECT_FALSE(std::filesystem::exists(localData + "Lumivane"));  // nothing is created
}

TEST(FindReplaceDialogViewModelTest, EachEditionGivesItsOwnFourTexts) {
  CTraditionalFindReplaceDialogViewModel desktop;
  CTessarinFindReplaceDialogViewModel server;
  const struct {
    IFindReplaceDialogViewModel* viewModel;
    std::u16string product;
    bool help;
  } cases[] = {{&desktop, u"Lumivane", true}, {&server, u"Tessarin Tools", false}};
  for (const auto& c : cases) {
    IFindReplaceDialogViewModel& v = *c.viewModel;
    EXPECT_EQ(v.GetSelectionSearchedMessage(), c.product + u" has finished searching the selection.");
    EXPECT_EQ(v.GetDocumentSearchedMessage(), c.product + u" has finished searching the document.");
    // The not-found text is the matching searched text followed by a line feed and one more
    // sentence.
    EXPECT_EQ(v.GetSelectionNotFoundMessage(),
              c.product + u" has finished searching the selection.\nThe search item was not found.");
    EXPECT_EQ(v.GetDocumentNotFoundMessage(),
              c.product + u" has finished searching the document.\nThe search item was not found.");
    EXPECT_EQ(v.IsHelpAvailable(), c.help);
    // The name comes back as a character pointer; making a string of it compares the characters
    // rather than the addresses.
    EXPECT_EQ(std::u16string(v.GetProductNameProvider()->GetProductName()), c.product);
  }
}

TEST(CustomizeHomepageDialogViewModelTest, TheServerListStartsWithStatusAndPagesPastTheEndAreWelcome) {
  CTraditionalCustomizeHomepageDialogViewModel desktop;
  CTessarinCustomizeHomepageDialogViewModel server;
  EXPECT_EQ(desktop.GetSectionNames(), (std::vector<std::u16string>{u"Welcome", u"Status", u"Financial Data", u"Tasks",
                                                                    u"Variables", u"Ballots"}));
  EXPECT_EQ(server.GetSectionNames(),
            (std::vector<std::u16string>{u"Status", u"Financial Data", u"Tasks", u"Variables", u"Ballots"}));
  for (unsigned int index = 0; index < 6; ++index) EXPECT_EQ(desktop.GetSectionPage(index), static_cast<int>(index));
  // The server edition has no Welcome section, so its list is shifted by one against the page
  // numbers: index 0 is Status, page 1, and index 4 is Ballots, page 5.
  for (unsigned int index = 0; index < 5; ++index) EXPECT_EQ(server.GetSectionPage(index), static_cast<int>(index + 1));
  // Each list is tried at the first index past its end, 6 for the desktop's six sections and 5 for
  // the server's five.
  EXPECT_EQ(desktop.GetSectionPage(6), hsWelcome);
  EXPECT_EQ(server.GetSectionPage(5), hsWelcome);
  // This is the largest unsigned value, where adding the server's shift of one would wrap to 0;
  // the answer is still the welcome page.
  EXPECT_EQ(server.GetSectionPage(~0u), hsWelcome);
  EXPECT_TRUE(desktop.IsHelpAvailable());
  EXPECT_FALSE(server.IsHelpAvailable());
}

}  // namespace
}  // namespace presenters
