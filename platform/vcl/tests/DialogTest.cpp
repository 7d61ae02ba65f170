// The standard dialogs through the modal driver: file dialogs with their events, typed
// name, types, folders, buttons, prompts and panel controls; the folder browser; the
// print dialog and the page-properties form over the fake printers; and Qt's file dialog
// shown for real (offscreen) with our panel and OK.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ColorCombo.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The tests below append names straight to this value, as in Home() + u"sub/", so it has to end in
// a slash.
std::u16string Home() { return platform::FromUtf8(lvtest::HomeDir()); }

class DialogTest : public VclTest {};

// ExpectDialog hands over the script before Execute is called, because Execute runs it in place of
// a user. What the script returns becomes the result of Execute, so returning PressOk() ends the
// dialog as a real OK would.
TEST_F(DialogTest, ASaveDialogRunsItsEventsAroundTheScript) {
  TSaveDialog dialog(nullptr);
  dialog.Title = u"Save As";
  dialog.Filter = u"Projects (*.lvp)|*.lvp|Templates (*.lvt)|*.lvt|All files|*.*";
  dialog.FilterIndex = 1;
  dialog.InitialDir = Home();
  dialog.FileName = u"Charter";
  std::vector<std::string> events;
  dialog.OnShow = [&](TObject*) { events.push_back("show"); };
  dialog.OnClose = [&](TObject*) { events.push_back("close"); };
  // FilterIndex already holds the new type when this handler runs, which is why the log reads
  // "type 2". Appending to the typed name here shows that a handler's edit reaches the final path:
  // "Report" becomes "Report-t".
  dialog.OnTypeChange = [&](TObject*) {
    events.push_back("type " + std::to_string(dialog.FilterIndex));
    dialog.SetInputFileName(dialog.GetInputFileName() + u"-t");
  };
  // One refusal is in stock: the first call compares 1 > 0 and refuses, the second compares 0 > 0
  // and leaves canClose as it came in.
  int refusals = 1;
  dialog.OnCanClose = [&](TObject*, bool& canClose) {
    // During this event FileName already holds the full candidate path with its extension. After a
    // refusal it goes back to what it was before, so a handler must read the candidate here and
    // not after PressOk.
    events.push_back("can close " + platform::ToUtf8(dialog.FileName));
    if (refusals-- > 0) canClose = false;
  };

  ExpectDialog(u"TSaveDialog", [&](TComponent& c) {
    auto& d = static_cast<TSaveDialog&>(c);
    EXPECT_TRUE(d.Showing());
    EXPECT_EQ(d.GetInputFileName(), u"Charter");
    EXPECT_EQ(d.Folder(), Home());
    d.SetInputFileName(u"Report");
    d.ChooseType(2);
    d.ChooseType(7);  // no such type: nothing happens
    EXPECT_FALSE(d.PressOk()) << "OnCanClose refused";
    EXPECT_EQ(d.FileName, u"Charter") << "a refused name is not kept";
    return d.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_FALSE(dialog.Showing());
  // Traced through the script: "Report" is typed, the type change makes it "Report-t", and the
  // second filter pair, *.lvt, supplies the extension.
  std::string expected = lvtest::HomeDir() + "Report-t.lvt";
  EXPECT_EQ(dialog.FileName, platform::FromUtf8(expected)) << "the chosen type's extension is added";
  // The single "type 2" entry also proves that ChooseType(7) raised no event. The same path is
  // offered to OnCanClose twice, once for each PressOk, and "close" comes only after the accepted
  // one.
  EXPECT_EQ(events,
            (std::vector<std::string>{"show", "type 2", "can close " + expected, "can close " + expected, "close"}));
  EXPECT_EQ(dialog.FilterPairs().size(), 3u);
  EXPECT_EQ(dialog.FilterPairs()[2].second, u"*.*");
}

// The pieces of a filter pair up; a closing "|" (the presentation's filters end in one)
// adds no empty entry, while a last description without patterns stays one.
TEST(DialogFilter, PiecesPairUpAndAClosingBarAddsNoEntry) {
  using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
  // Each row gives a filter string and the description and pattern pairs expected from it. In the
  // second row the last bar is followed by nothing, so one pair results; in the third "All" has no
  // partner and pairs with an empty pattern.
  const struct {
    const char16_t* filter;
    Pairs pairs;
  } cases[] = {
      {u"Web Page (*.htm)|*.htm;*.html|Windows Bitmap (*.bmp)|*.bmp",
       {{u"Web Page (*.htm)", u"*.htm;*.html"}, {u"Windows Bitmap (*.bmp)", u"*.bmp"}}},
      {u"Windows Bitmap (*.bmp)|*.bmp|", {{u"Windows Bitmap (*.bmp)", u"*.bmp"}}},
      {u"Text (*.txt)|*.txt|All", {{u"Text (*.txt)", u"*.txt"}, {u"All", u""}}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    // A new dialog for each row keeps one filter from affecting the next. FilterPairs works from
    // Filter alone, so nothing has to be executed.
    vcl::TOpenDialog dialog(nullptr);
    dialog.Filter = c.filter;
    EXPECT_EQ(dialog.FilterPairs(), c.pairs) << platform::ToUtf8(c.filter);
  }
}

TEST_F(DialogTest, OverwritePromptMissingFilesFoldersAndButtons) {
  std::string existing = lvtest::HomeDir() + "exists.lvp";
  // The temporary stream is closed at the end of this statement, so the file is on disk before a
  // dialog looks for it.
  std::ofstream(existing) << "x";
  std::filesystem::create_directories(lvtest::HomeDir() + "sub");

  TSaveDialog save(nullptr);
  save.Filter = u"Projects|*.lvp";
  save.InitialDir = Home();
  save.Options |= ofOverwritePrompt;
  // The typed name has no extension, yet the prompt must name exists.lvp. The extension therefore
  // has to be added before the check for an existing file, or the overwrite would go unasked.
  ExpectDialog(u"TSaveDialog", [&](TComponent&) {
    save.SetInputFileName(u"exists");
    // The answer is queued before PressOk because the message box opens and closes inside that
    // call. No leaves the dialog open and PressOk returns false; Yes lets it through.
    ExpectMessageBox(IDNO);
    EXPECT_FALSE(save.PressOk());
    ExpectMessageBox(IDYES);
    return save.PressOk();
  });
  EXPECT_TRUE(save.Execute());
  ASSERT_EQ(MessageBoxes().size(), 2u);
  EXPECT_NE(MessageBoxes()[0].text.find(u"exists.lvp already exists."), std::u16string::npos);

  // Without the prompt (the program asks itself) nothing is shown.
  save.Options &= ~TOpenOptions(ofOverwritePrompt);
  ExpectDialog(u"TSaveDialog", [&](TComponent&) {
    save.SetInputFileName(u"exists.lvp");
    return save.PressOk();
  });
  EXPECT_TRUE(save.Execute());
  // The count is still the two boxes from the first run, so the second run asked nothing although
  // the file exists.
  EXPECT_EQ(MessageBoxes().size(), 2u);

  TOpenDialog open(nullptr);
  open.Options |= ofFileMustExist;
  open.InitialDir = Home();
  int folderChanges = 0;
  open.OnFolderChange = [&](TObject*) { ++folderChanges; };
  ExpectDialog(u"TOpenDialog", [&](TComponent&) {
    EXPECT_TRUE(open.SetButtonText(kFileDialogOk, u"Insert"));
    EXPECT_TRUE(open.SetButtonText(kFileDialogHelp, u"Help"));
    EXPECT_FALSE(open.SetButtonText(3, u"x"));
    open.SetInputFileName(u"missing.lvp");
    // ofFileMustExist makes OK on a missing name show a message and stay open, so an answer has to
    // be waiting here as well.
    ExpectMessageBox(IDOK);
    EXPECT_FALSE(open.PressOk());
    open.SetInputFileName(u"sub");
    EXPECT_FALSE(open.PressOk()) << "OK on a folder opens it";
    EXPECT_EQ(open.Folder(), Home() + u"sub/");
    open.SetFolder(Home());
    open.SetInputFileName(u"exists.lvp");
    return open.PressOk();
  });
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.ButtonText(kFileDialogOk), u"Insert");
  // The two moves, into "sub" by OK and back by SetFolder, account for both counts; starting in
  // InitialDir adds none.
  EXPECT_EQ(folderChanges, 2);
  EXPECT_EQ(open.FileName, platform::FromUtf8(existing));
  EXPECT_EQ(open.Files.size(), 1u);

  // Cancelled: the file name stays.
  ExpectDialog(u"TOpenDialog", [](TComponent&) { return false; });
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, platform::FromUtf8(existing));
}

// The panel's controls are kept as data on the dialog object, addressed by number, so they can be
// built and queried here without running the dialog.
TEST_F(DialogTest, PanelControlsKeepLabelsStatesAndChoices) {
  TSaveDialog dialog(nullptr);
  TFileDialogControls& c = dialog.Controls();
  c.AddGroup(1000, u"Save Options:");
  c.AddRadioList(1001);
  c.AddItem(1001, 1201, u"All");
  c.AddItem(1001, 1202, u"Selection");
  c.AddCheckButton(1203, u"Include Comments", false);
  EXPECT_EQ(c.SelectedItem(1001), 1201) << "the first item starts selected";
  EXPECT_TRUE(c.SetSelectedItem(1001, 1202));
  // 1203 is a check button and not an item of list 1001, so the call fails and the selection stays
  // at 1202.
  EXPECT_FALSE(c.SetSelectedItem(1001, 1203));
  EXPECT_EQ(c.SelectedItem(1001), 1202);
  // SetState replaces the whole value instead of adding a flag, so reading it back gives exactly
  // kControlVisible.
  EXPECT_TRUE(c.SetState(1203, kControlVisible));
  EXPECT_EQ(c.State(1203), kControlVisible);
  EXPECT_TRUE(c.SetItemState(1001, 1202, 0));
  EXPECT_EQ(c.ItemState(1001, 1202), 0);
  EXPECT_TRUE(c.SetChecked(1203, true));
  EXPECT_TRUE(c.Checked(1203));
  EXPECT_FALSE(c.SetChecked(1001, true)) << "a list is not checked";
  EXPECT_TRUE(c.SetItemLabel(1001, 1201, u"Everything"));
  EXPECT_EQ(c.ItemLabel(1001, 1201), u"Everything");
  EXPECT_EQ(c.Label(1000), u"Save Options:");
  // An id that was not added is reported softly: setters return false and State gives 0.
  EXPECT_FALSE(c.SetLabel(42, u"x"));
  EXPECT_EQ(c.State(42), 0);
  // Order lists the controls in the order they were added. The items 1201 and 1202 belong to their
  // list and do not appear.
  EXPECT_EQ(c.Order(), (std::vector<int>{1000, 1001, 1203}));
}

TEST_F(DialogTest, TheFolderBrowserTakesOnlyFolders) {
  std::ofstream(lvtest::HomeDir() + "file.txt") << "x";
  TFolderDialog dialog(nullptr);
  dialog.InitialFolder = Home();
  ExpectDialog(u"TFolderDialog", [&](TComponent&) {
    EXPECT_EQ(dialog.Selection(), Home());
    EXPECT_EQ(dialog.Title, u"Choose a folder");
    // OK is disabled in two different cases: this path exists but is a file, and the next one does
    // not exist at all. PressOk obeys the disabled state even when called directly.
    dialog.Select(Home() + u"file.txt");
    EXPECT_FALSE(dialog.OkEnabled());
    EXPECT_FALSE(dialog.PressOk());
    dialog.Select(Home() + u"nowhere");
    EXPECT_FALSE(dialog.OkEnabled());
    dialog.Select(u"/tmp");
    EXPECT_TRUE(dialog.OkEnabled());
    return dialog.PressOk();
  });
  EXPECT_TRUE(dialog.Execute());
  // The result gains a closing slash that the selected path did not have, so callers can append a
  // file name directly.
  EXPECT_EQ(dialog.Folder, u"/tmp/");

  TColorDialog colour(nullptr);
  colour.Color = clRed;
  colour.Options = cdFullOpen;
  ExpectDialog(u"TColorDialog", [&](TComponent&) {
    EXPECT_EQ(colour.Color, clRed) << "seeded with the colour";
    colour.Color = TColor(0x123456);
    return true;
  });
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, TColor(0x123456));

  TmbOfficeColorDialog more(nullptr);
  more.SetSelectedColor(clBlue);
  ExpectDialog(u"TmbOfficeColorDialog", [&](TComponent&) {
    // The test sets no options itself, so cdFullOpen has to come from the dialog. The mask leaves
    // other option bits free to change.
    EXPECT_EQ(more.Options & cdFullOpen, cdFullOpen);
    EXPECT_EQ(more.SelectedColor(), clBlue);
    return false;
  });
  EXPECT_FALSE(more.Execute());
  EXPECT_EQ(more.SelectedColor(), clBlue);
}

// Runs the print tests against two fake printers: Office at index 0 with two papers, and Lab at
// index 1, the default.
class PrintDialogTest : public VclTest {
 protected:
  void SetUp() override {
    FakePrinterSpec office;
    office.name = u"Office";
    office.papers = {*StandardPaper(DMPAPER_LETTER), *StandardPaper(DMPAPER_LEGAL)};
    system.Add(office);
    FakePrinterSpec lab;
    lab.name = u"Lab";
    system.Add(lab);
    // The default is deliberately not index 0, so a dialog that ignored the default and started at
    // the first printer would fail the test.
    system.SetDefault(1);
    m_previous = SetPrintSystem(&system);
  }
  void TearDown() override {
    // The print system in use points at a member of this fixture, so the previous one has to be
    // put back before the fixture is destroyed. Overriding TearDown also means the base version
    // must be called by hand.
    SetPrintSystem(m_previous);
    VclTest::TearDown();
  }
  FakePrintSystem system;

 private:
  IPrintSystem* m_previous = nullptr;
};

TEST_F(PrintDialogTest, AnAcceptedPrintDialogSetsThePrinterAndItsCopies) {
  TPrintDialog dialog(nullptr);
  ExpectDialog(u"TPrintDialog", [&](TComponent&) {
    // The dialog starts on the current printer, here the default, index 1. Choosing 0 then makes
    // Office the current printer once the dialog is accepted.
    EXPECT_EQ(dialog.PrinterIndex, 1);
    dialog.PrinterIndex = 0;
    dialog.Copies = 3;
    dialog.Collate = true;
    return true;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Printer().DeviceName(), u"Office");
  EXPECT_EQ(Printer().DeviceMode().copies, 3);
  EXPECT_EQ(Printer().DeviceMode().collate, DMCOLLATE_TRUE);
  // In a device mode the fields bits say which members count, so a copy number without DM_COPIES
  // could be ignored.
  EXPECT_TRUE(Printer().DeviceMode().fields & DM_COPIES);

  ExpectDialog(u"TPrintDialog", [&](TComponent&) {
    dialog.Copies = 9;
    return false;
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(Printer().DeviceMode().copies, 3) << "a cancelled dialog writes nothing";
}

TEST_F(PrintDialogTest, ThePagePropertiesFormWritesTheDeviceMode) {
  TPrinter& printer = Printer();
  // Office must be selected first: its two papers, Letter and Legal, give the item count of 2 and
  // make index 1 Legal in the script below.
  printer.SetPrinterIndex(0);
  ExpectModal(u"TPagePropertiesForm", [](TCustomForm& form) {
    auto& paper = Find<TComboBox>(form, u"cbPaper");
    EXPECT_EQ(paper.Items().Count(), 2);
    EXPECT_EQ(paper.ItemIndex(), 0);
    paper.SetItemIndex(1);
    Find<TRadioGroup>(form, u"rgOrientation").SetItemIndex(1);
    Find<TSpinEdit>(form, u"seCopies").SetValue(4);
    Click(Find<TButton>(form, u"btnOk"));
  });
  ASSERT_TRUE(ShowPageProperties(printer));
  EXPECT_EQ(printer.DeviceMode().paperSize, DMPAPER_LEGAL);
  EXPECT_EQ(printer.DeviceMode().orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(printer.DeviceMode().copies, 4);

  // The second run moves the orientation back to the first choice and cancels. The device mode
  // must keep landscape, which shows that the form writes on OK and not while the controls change.
  ExpectModal(u"TPagePropertiesForm", [](TCustomForm& form) {
    Find<TRadioGroup>(form, u"rgOrientation").SetItemIndex(0);
    Click(Find<TButton>(form, u"btnCancel"));
  });
  EXPECT_FALSE(ShowPageProperties(printer));
  EXPECT_EQ(printer.DeviceMode().orientation, DMORIENT_LANDSCAPE);
}

// Qt's file dialog, shown for real: the typed name and our panel reach the dialog object,
// and a filter that names patterns in its text shows its patterns once.
TEST_F(DialogTest, QtsFileDialogShowsThePanelAndGoesThroughPressOk) {
  TSaveDialog dialog(nullptr);
  dialog.Filter = u"Projects (*.lvp)|*.lvp|Web Page|*.htm;*.html|Web Archive (*.mht)|*.mht;*.mhtml";
  dialog.InitialDir = Home();
  dialog.FileName = u"first";
  dialog.Controls().AddCheckButton(1203, u"Include Comments", false);
  int refusals = 1;
  // The old value is compared before it is lowered: 1 <= 0 refuses the first accept, 0 <= 0 allows
  // the second.
  dialog.OnCanClose = [&](TObject*, bool& canClose) { canClose = refusals-- <= 0; };
  bool sawPanel = false;
  bool wholeColumns = false;
  QStringList filters;
  // Acts as the user from inside the dialog's own event loop. If the window is not up yet it
  // schedules itself again after 10 ms, and it is a std::function so that the lambda can refer to
  // itself. The timers use it by reference, so it must live until Execute returns.
  std::function<void()> step = [&] {
    auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!qt) return QTimer::singleShot(10, step);
    auto* check = qt->findChild<QCheckBox*>();
    sawPanel = check && check->text() == "Include Comments";
    filters = qt->nameFilters();
    if (auto* files = qt->findChild<QTreeView*>("treeView")) {
      wholeColumns = files->header()->count() >= 4;
      // Starts at 1 to leave out the name column. Each remaining column must be at least as wide
      // as both its header and its contents ask for. The cast is needed because QTreeView narrows
      // the access of sizeHintForColumn, which is public in QAbstractItemView.
      for (int column = 1; column < files->header()->count(); ++column)
        wholeColumns = wholeColumns && files->header()->sectionSize(column) >=
                                           std::max(files->header()->sectionSizeHint(column),
                                                    static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column));
    }
    if (check) check->setChecked(true);
    qt->findChild<QLineEdit*>("fileNameEdit")->setText("second");
    // accept is protected in QFileDialog, so it is called by name through the meta-object. The
    // direct connection runs it before the next line, which can then tell from isVisible whether
    // the dialog was refused.
    QMetaObject::invokeMethod(qt, "accept", Qt::DirectConnection);  // refused by OnCanClose: stays open
    if (qt->isVisible()) QMetaObject::invokeMethod(qt, "accept", Qt::DirectConnection);
  };
  // The timer has to be set before Execute, which blocks until the dialog closes.
  QTimer::singleShot(0, step);
  // Here the script opens the real Qt dialog on the same object, in place of pressing OK itself.
  ExpectDialog(u"TSaveDialog", [&](TComponent&) { return RunFileDialog(dialog, true); });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(sawPanel);
  EXPECT_TRUE(wholeColumns) << "the size, type and date columns show their whole headers";
  // Three cases: a description that already shows its whole pattern is kept, one without patterns
  // gets them appended, and "(*.mht)", which shows only part of the list, is replaced by the full
  // list.
  EXPECT_EQ(filters, QStringList({"Projects (*.lvp)", "Web Page (*.htm *.html)", "Web Archive (*.mht *.mhtml)"}));
  EXPECT_TRUE(dialog.Controls().Checked(1203));
  EXPECT_EQ(dialog.FileName, Home() + u"second.lvp");
}

// A folder typed into Qt's file dialog and Return enters it, by its name in the folder
// shown or by its whole path, in the Open and the Save dialog; a name typed there next is
// the file chosen.
TEST_F(DialogTest, AFolderTypedWithReturnIsEntered) {
  const std::filesystem::path home = lvtest::HomeDir();
  std::filesystem::create_directories(home / "Reports" / "Inner");
  std::ofstream(home / "Reports" / "Inner" / "a.lvp") << "x";
  // Open walks down one name at a time; Save jumps by the whole path. Both end at the same a.lvp,
  // so one final check serves both.
  struct Case {
    bool save;
    std::vector<QString> typed;  // each followed by Return
  } cases[] = {{false, {"Reports", "Inner", "a.lvp"}},
               {true, {QString::fromStdString((home / "Reports" / "Inner").string()), "a.lvp"}}};
  for (const Case& c : cases) {
    std::unique_ptr<TOpenDialog> dialog =
        c.save ? std::make_unique<TSaveDialog>(nullptr) : std::make_unique<TOpenDialog>(nullptr);
    dialog->Filter = u"Projects (*.lvp)|*.lvp";
    dialog->InitialDir = Home();
    // With this option Open accepts only an existing file, so a.lvp is found only if the folders
    // before it were really entered.
    if (!c.save) dialog->Options = dialog->Options | ofFileMustExist;
    QStringList folders, fields;
    std::function<void()> step = [&] {
      auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!qt) return QTimer::singleShot(10, step);
      auto* edit = qt->findChild<QLineEdit*>("fileNameEdit");
      for (const QString& text : c.typed) {
        // Return on a file closes the dialog, so typing stops as soon as it is gone.
        if (!qt->isVisible()) break;
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Recorded after each Return: the folder now shown and what is left in the name field.
        folders << qt->directory().dirName();
        fields << edit->text();
      }
      // If the file was not accepted, rejecting the dialog lets Execute return, so the test fails
      // instead of waiting forever.
      if (qt->isVisible()) qt->reject();
    };
    QTimer::singleShot(0, step);
    ExpectDialog(c.save ? u"TSaveDialog" : u"TOpenDialog", [&](TComponent&) { return RunFileDialog(*dialog, c.save); });
    ASSERT_TRUE(dialog->Execute()) << "save " << c.save << " in " << folders.join(", ").toStdString();
    // The last entry belongs to the file and is dropped. Three typed texts leave "Reports" and
    // "Inner"; two leave only "Inner".
    EXPECT_EQ(folders.mid(0, c.typed.size() - 1), c.save ? QStringList{"Inner"} : QStringList({"Reports", "Inner"}));
    // The field must be empty after a folder is entered, or the next name would be added to the
    // old text by a user who just types on.
    EXPECT_EQ(fields.mid(0, c.typed.size() - 1), QStringList(int(c.typed.size()) - 1, QString()));
    EXPECT_EQ(dialog->FileName, Home() + u"Reports/Inner/a.lvp");
  }
}

}  // namespace

namespace {

// The colour drop-down: its menu drops below it, an item's handler sets the colour, and
// the colour "none" shows the caption.
TEST_F(DialogTest, TheColourDropDownShowsItsColourAndDropsItsMenu) {
  TForm form(nullptr);
  auto& combo = *new TmbXPJustCombo(&form);
  combo.SetParent(&form);
  combo.SetNoneCaption(u"No Line");
  auto& menu = *new TPopupMenu(&form);
  menu.SetName(u"pmColor");
  auto* none = new TMenuItem(&menu);
  none->SetName(u"tbiNoLine");
  none->SetCaption(u"No Line");
  none->OnClick = [&](TObject*) { combo.SetSelectedColor(clNoColor); };
  menu.Items()->Add(none);
  combo.SetDropDownMenu(&menu);
  int changes = 0;
  combo.OnChange = [&](TObject*) { ++changes; };
  // The combo starts on black, so picking "none" is a real change and raises OnChange once.
  EXPECT_EQ(combo.SelectedColor(), clBlack);

  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(80, 22));
  combo.PaintTo(surface);
  // A fill whose COLORREF is 0 is black, which is how the swatch is recognised among the recorded
  // drawing commands.
  bool swatch = false;
  for (const auto& c : surface.Commands())
    swatch |= c.kind == gfx::CommandKind::Fill && c.Shape().fill.color.ToCOLORREF() == 0;
  EXPECT_TRUE(swatch) << "black shows as a swatch";

  form.Show();
  // The choice is queued first because the click opens the menu and waits for it to finish.
  ExpectPopup(u"pmColor", u"tbiNoLine");
  Click(combo);
  EXPECT_EQ(combo.SelectedColor(), clNoColor);
  EXPECT_EQ(changes, 1);
  // Without clearing, the commands of the first painting would still be in the list and could
  // satisfy the next search.
  surface.Clear();
  combo.PaintTo(surface);
  bool caption = false;
  for (const auto& c : surface.Commands())
    caption |= c.kind == gfx::CommandKind::Text && c.Text().run.text == u"No Line";
  EXPECT_TRUE(caption);
}

}  // namespace

namespace {

// The file dialogs leave out a lock file beside the file it locks, and nothing else.
TEST(FileDialogLists, OnlyALockFileBesideItsFileIsLeftOut) {
  const std::string folder = lvtest::FreshFolder("lockfiles");
  // Demo.lvp and ~Demo.lvp form a file with its lock; ~Notes.lvp has no Notes.lvp beside it and
  // must stay listed, since it may be a user's own file.
  for (const char* name : {"Demo.lvp", "~Demo.lvp", "~Notes.lvp"}) lvtest::WriteAll(folder + name, "x");
  std::filesystem::create_directory(folder + "~Demo.lvp.d");
  EXPECT_TRUE(vcl::IsLockFileOfDialogs(folder, "~Demo.lvp"));
  EXPECT_FALSE(vcl::IsLockFileOfDialogs(folder, "Demo.lvp"));
  EXPECT_FALSE(vcl::IsLockFileOfDialogs(folder, "~Notes.lvp")) << "no file of that name to lock";
  // With the tilde taken off no name is left, so there is no file that this entry could be
  // locking.
  EXPECT_FALSE(vcl::IsLockFileOfDialogs(folder, "~"));
}

}  // namespace
