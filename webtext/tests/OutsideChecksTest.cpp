// The conversions and the pages the setters change, checked by outside programs: lengths
// and colours against python3's arithmetic, changed pages parsed back with html5lib.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlCompoundFormat.h"
#include "webtext/dom/HtmlConversions.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Runs a script of the test data folder with /usr/bin/python3 (or the first on PATH),
// `input` on its standard input.
lvtest::CommandResult Python(const std::string& script, const std::string& input, const std::string& args = "") {
  // The input goes through a file in the test's home folder, which the command line redirects to
  // standard input.
  const std::string in = lvtest::HomeDir() + script + ".in";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the script starts.
  std::ofstream(in, std::ios::binary) << input;
  // Running an empty program shows whether this interpreter starts at all; otherwise the name is
  // left to PATH.
  const std::string python = lvtest::RunCommand("/usr/bin/python3 -c ''").status == 0 ? "/usr/bin/python3" : "python3";
  // The two paths are quoted here but args is passed as it stands, so a caller has to quote its
  // own parts.
  return lvtest::RunCommand(python + " " + lvtest::ShellQuoted(lvtest::DataFile(script)) + " " + args + " < " +
                            lvtest::ShellQuoted(in));
}

TEST(OutsideChecks, LengthsAgainstCssUnits) {
  if (!lvtest::RequireTool("python3")) return;
  struct Unit {
    const char* name;
    CUnitConvert::CMeasurementUnits unit;
  };
  const Unit targets[] = {{"in", CUnitConvert::Inches},      {"cm", CUnitConvert::Centimeters},
                          {"mm", CUnitConvert::Millimeters}, {"tw", CUnitConvert::Twips},
                          {"pt", CUnitConvert::Points},      {"pc", CUnitConvert::Picas},
                          {"px", CUnitConvert::PixelsX}};
  const char* suffixes[] = {"in", "cm", "mm", "pt", "pc", "px"};
  const double values[] = {1, 2.5, 0.125, 37.75, 1000};
  // The resolution is asked of the converter itself and sent along with each case, so the pixel
  // figures can be compared whatever the screen's setting.
  const double dpi = ConvertHTMLLengthUnit(u"1in", CUnitConvert::PixelsX);
  std::string input;
  std::vector<double> ours;
  std::vector<bool> metricAgainstOther;
  for (const char* suffix : suffixes)
    for (const Unit& target : targets)
      for (double value : values) {
        std::ostringstream text;
        // 17 significant digits are enough to bring a double back unchanged from its text.
        text.precision(17);
        text << value;
        input += text.str() + " " + suffix + " " + target.name + " " + std::to_string(dpi) + "\n";
        const std::u16string length = platform::FromUtf8(text.str() + suffix);
        ours.push_back(ConvertHTMLLengthUnit(length.c_str(), target.unit));
        // Among the names used here, only cm and mm have an m as second letter.
        const bool metricFrom = suffix[1] == 'm', metricTo = target.name[1] == 'm';
        // Between two metric units, or two others, the factor cancels out; only a crossing from
        // one kind to the other needs it.
        metricAgainstOther.push_back(metricFrom != metricTo);
      }
  lvtest::CommandResult result = Python("lengths.py", input);
  ASSERT_EQ(result.status, 0);
  std::istringstream lines(result.output);
  // The unit table keeps the customary 567 twips per centimetre (1440 / 2.54 is 566.93), so
  // a metric length in another unit, and the reverse, is larger by this factor.
  const double metricFactor = 567 * 2.54 / 1440;
  for (size_t i = 0; i < ours.size(); ++i) {
    double theirs = 0;
    ASSERT_TRUE(lines >> theirs) << i;
    // From a metric suffix the value grows; into a metric target it shrinks.
    double expected = theirs;
    if (metricAgainstOther[i]) {
      // The suffix is the outermost loop, with 7 targets times 5 values = 35 cases each: case 36
      // gives 36 / 35 = 1, which is cm.
      const bool fromMetric = suffixes[i / (std::size(targets) * std::size(values))][1] == 'm';
      expected = fromMetric ? theirs * metricFactor : theirs / metricFactor;
    }
    // The tolerance is relative and far smaller than the 0.000125 the factor adds, so a case with
    // the factor wrongly applied or left out would fail.
    EXPECT_LE(std::abs(ours[i] - expected), 1e-9 * std::abs(expected)) << "case " << i << ": " << ours[i];
  }
}

TEST(OutsideChecks, ColoursAgainstPython) {
  if (!lvtest::RequireTool("python3")) return;
  // The fixed seed gives the same colours on each run, so a failure can be repeated.
  std::mt19937 random(57);
  std::string input;
  for (int i = 0; i < 2000; ++i) {
    // Keeps the low 24 bits, the range of a colour with three bytes.
    const unsigned long value = random() & 0xFFFFFF;
    const std::u16string text = ColorToHex(value);
    ATL::CComBSTR holder(text.c_str());
    VARIANT variant;
    platform::VariantInit(&variant);
    variant.vt = VT_BSTR;
    // The variant only borrows the string, which holder frees. Clearing the variant as well would
    // free it twice.
    variant.bstrVal = holder;
    // One line holds the value, its hex text, the value read back from that text, the flipped
    // colour and the value read through the variant.
    input += std::to_string(value) + " " + platform::ToUtf8(text) + " " + std::to_string(HexToColor(text.c_str())) +
             " " + std::to_string(FlipColor(value)) + " " + std::to_string(HTMLColorToColor(&variant, 0)) + "\n";
  }
  lvtest::CommandResult result = Python("colours.py", input);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "checked 2000\n");
}

// Returns the markup of the whole page from its root element down, as UTF-8.
std::string Serialized(const Page& page) {
  IHTMLElement* root = nullptr;
  page.doc3->get_documentElement(&root);
  ComPtr<IHTMLElement> held = ComPtr<IHTMLElement>::Adopt(root);
  return platform::ToUtf8(Outer(held.get()));
}

TEST(OutsideChecks, ChangedPagesParseBackWithHtml5lib) {
  // The test calls this interpreter by its full path further down, so the library has to be
  // present for exactly this one.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  Page text("<p>before <span id=t>old <b>bold</b></span> after</p>");
  // The text holds markup characters and a line break. Parsed back, it must be one piece of text
  // and not a b element.
  SetHTMLNodeText(text.ById(u"t").get(), u"a<b>\nc & d");
  SetHTMLNodeAttribute(text.ById(u"t").get(), u"clv:control", u"te\"xt");

  Page form(
      "<p><span clv:control=check><strong><font color=red>Tick</font></strong> <i>it</i></span></p>"
      "<span clv:control=optiongroup><em><u>One</u></em> <strike>Two</strike></span>"
      "<p><b>plain</b> <font face=Arial>text</font> <strong>kept</strong></p>"
      "<span clv:control=text><strong>typed</strong></span>");
  // The check and optiongroup controls lose their formatting elements. The b, the font and the
  // strong of the plain paragraph stay, as does the strong in the text control, four in all.
  ClearCompoundCtrlFormat(form.doc.get());

  std::string args;
  int n = 0;
  // The script gets the files in this order, and the expected output below lists the text page
  // first.
  for (const Page* page : {&text, &form}) {
    const std::string path = lvtest::HomeDir() + "changed" + std::to_string(n++) + ".html";
    std::ofstream(path, std::ios::binary) << Serialized(*page);
    args += " " + lvtest::ShellQuoted(path);
  }
  const lvtest::CommandResult result =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("html5lib_check.py")) + args);
  ASSERT_EQ(result.status, 0);
  // The doubled backslash stands for the two characters \n, as Python prints a line break inside a
  // quoted string.
  EXPECT_EQ(result.output,
            "['a<b>\\nc & d'] 1\ninside []\noutside 0\n#end\n"
            "inside []\noutside 4\n#end\n");
}

}  // namespace
