// The error message, file-in-use and dictionary dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "lv/viewbase/MessageDialogs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {
class MessageDialogsTest : public VclTest {};
}  // namespace

TEST_F(MessageDialogsTest, SavingAddsTheTextExtensionAndCancellingWritesNothing) {
  // The dialog is owned by Application, which frees it, so the test does not delete it.
  auto* dialog = New<TErrorMessageDialog>(Application);
  dialog->SetText(u"<html>\n<body>x</body>\n</html>");
  EXPECT_TRUE(dialog->reSource->ReadOnly());
  const std::string folder = lvtest::FreshFolder("error-messages");
  // The script plays the user: it sets the name typed into the save dialog, and its return value
  // says whether the dialog was accepted.
  ExpectDialog(u"TSaveDialog", [&](TComponent& component) {
    static_cast<TSaveDialog&>(component).FileName = platform::FromUtf8(folder + "log");
    return true;
  });
  dialog->OnSaveAsClick(dialog->btnSave);
  // The name "log" was given without an extension and became "log.txt". The text is written with a
  // line end after its last line.
  EXPECT_EQ(lvtest::ReadAll(folder + "log.txt"), "<html>\n<body>x</body>\n</html>\n");
  ExpectDialog(u"TSaveDialog", [&](TComponent& component) {
    static_cast<TSaveDialog&>(component).FileName = platform::FromUtf8(folder + "other");
    return false;
  });
  dialog->OnSaveAsClick(dialog->btnSave);
  // Listing the folder shows that nothing came of the cancelled save, under the name "other" with
  // or without an extension.
  EXPECT_EQ(lvtest::RunCommand("ls " + lvtest::ShellQuoted(folder)).output, "log.txt\n");
}

TEST_F(MessageDialogsTest, AFileInUseShowsTheFileAndHolderOrTheCallersMessage) {
  auto* dialog = New<TFileInUseDialog>(Application);
  dialog->SetFileInfo(u"Plan.lvp", u"Ada", u"", u"");
  EXPECT_EQ(dialog->lblFileLocked->Caption(), u"'Plan.lvp' is locked for editing");
  EXPECT_EQ(dialog->lblOpenedBy->Caption(), u"by 'Ada'");
  EXPECT_FALSE(dialog->lblCustomMsg->Visible());
  EXPECT_EQ(dialog->Caption(), u"File Cannot Be Edited");
  auto* own = New<TFileInUseDialog>(Application);
  // A message from the caller takes the place of both lines about the file and its holder, and a
  // caption replaces the standard one. The read-only line stays in either case.
  own->SetFileInfo(u"Plan.lvp", u"Ada", u"Locked", u"The server holds this file.");
  EXPECT_TRUE(own->lblCustomMsg->Visible());
  EXPECT_FALSE(own->lblFileLocked->Visible());
  EXPECT_FALSE(own->lblOpenedBy->Visible());
  EXPECT_TRUE(own->lblReadOnlyMsg->Visible());
  EXPECT_EQ(own->Caption(), u"Locked");
}

TEST_F(MessageDialogsTest, TheWordListIsSortedAndALinesFirstWordIsKept) {
  std::vector<std::u16string> words = {u"muda", u"gemba", u"kaizen"};
  ExpectModal(u"TDictionaryDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TDictionaryDialog&>(form);
    // The words were passed as muda, gemba, kaizen, so the sorting happens when the dialog shows
    // them.
    EXPECT_EQ(dialog.mleWordList->Lines().Strings(0), u"gemba");
    EXPECT_EQ(dialog.mleWordList->Lines().Strings(2), u"muda");
    dialog.mleWordList->Lines().Add(u"andon cord");
    Click(*dialog.btnOk);
  });
  auto* dialog = New<TDictionaryDialog>(Application);
  // The dialog works on the caller's vector through this pointer and changes it on OK, so the
  // vector must outlive the dialog's use.
  dialog->SetDictionary(&words);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // The vector takes the order of the lines: the sorted three, then "andon cord" cut to "andon".
  // The added word stays last, as the list is not sorted again on OK.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"gemba", u"kaizen", u"muda", u"andon"}));
  ExpectModal(u"TDictionaryDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TDictionaryDialog&>(form);
    // The list is emptied before Escape, so a dialog that wrote its lines back on cancel would be
    // caught by the count of four below.
    dialog.mleWordList->Lines().Clear();
    // The key is pressed with the word list focused, so it has to end the dialog from inside the
    // memo.
    dialog.mleWordList->SetFocus();
    PressKey(VK_ESCAPE);
  });
  auto* again = New<TDictionaryDialog>(Application);
  again->SetDictionary(&words);
  EXPECT_EQ(again->ShowModal(), mrCancel);
  EXPECT_EQ(words.size(), 4u) << "Escape leaves the words as they were";
}

// Printing the text to the PDF file destination asks for the file and writes it; without
// a file chosen nothing is printed and nothing is said.
TEST_F(MessageDialogsTest, PrintingToThePdfFileAsksForTheFile) {
  const std::unique_ptr<IPrintSystem> system = CreateSystemPrintSystem();
  // The print system is shared by the whole program, so the previous one is kept to be put back at
  // the end.
  IPrintSystem* before = SetPrintSystem(system.get());
  const std::vector<std::u16string>& names = Printer().Printers();
  // The destination is found by name, since its place in the list depends on the printers of the
  // machine.
  const auto pdfDestination = std::find(names.begin(), names.end(), std::u16string(kPdfFileDestination));
  ASSERT_NE(pdfDestination, names.end());
  Printer().SetPrinterIndex(static_cast<int>(pdfDestination - names.begin()));
  auto* dialog = New<TErrorMessageDialog>(Application);
  dialog->SetText(u"line one\nline two");
  const std::string pdf = lvtest::FreshFolder("error-print") + "errors.pdf";
  // The scripts are queued in the order the dialogs come up: first the print dialog, then the one
  // asking for the file.
  ExpectDialog(u"TPrintDialog", [](TComponent&) { return true; });
  ExpectDialog(u"dlgPrintToFile", [&](TComponent& component) {
    static_cast<TSaveDialog&>(component).FileName = platform::FromUtf8(pdf);
    return true;
  });
  dialog->OnPrintClick(dialog->btnPrint);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  ExpectDialog(u"TPrintDialog", [](TComponent&) { return true; });
  // The print dialog is accepted again and only the file choice is cancelled, so this tests the
  // second step.
  ExpectDialog(u"dlgPrintToFile", [](TComponent&) { return false; });
  dialog->OnPrintClick(dialog->btnPrint);  // cancelled: no message box either
  // Must come before the end of the test, where `system` is destroyed and its pointer would be
  // left in use.
  SetPrintSystem(before);
}
