/*
 * Checks the packed text forms kept in field values: rich text with a block of pictures behind a
 * marker, formula errors behind another marker, and lists of name and value pairs. The picture
 * functions work in sequence: the block is cut from the value, parsed into a map by key, and
 * pruned to the pictures that the HTML still names. The last test takes real PNG data through that
 * whole path and lets Python compare the bytes.
 */
#include <gtest/gtest.h>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/RichTextData.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// Kept as a std::u16string so that the tests can join it to literals with +.
const std::u16string kPictures = kRichTextImageDataMarker;

// The first marker divides the value. Later markers stay inside the block, so "{b}2" is still
// behind its own marker after extraction. Without a marker the value is all HTML and the block is
// empty.
TEST(RichTextDataTest, BlocksBehindTheFirstMarker) {
  std::u16string value = u"<p>x</p>" + kPictures + u"{a}1" + kPictures + u"{b}2";
  EXPECT_EQ(ExtractRichTextImgData(value), u"{a}1" + kPictures + u"{b}2");
  RemoveRichTextImgData(value);
  EXPECT_EQ(value, u"<p>x</p>");
  std::u16string html = u"<p>only</p>";
  RemoveRichTextImgData(html);
  EXPECT_EQ(html, u"<p>only</p>");
  EXPECT_EQ(ExtractRichTextImgData(html), u"");
  EXPECT_EQ(RichTextDataToPlainText((u"a<br>b&amp;c" + kPictures + u"{a}1").c_str()), u"a\r\nb&c");
  EXPECT_EQ(RichTextDataToPlainText(nullptr), u"");

  // With the error marker in front, the message is what follows it and the value itself is empty.
  // Text without the marker, such as "12", passes unchanged.
  const std::u16string failed = std::u16string(kFormulaErrorMessageMarker) + u"bad";
  EXPECT_EQ(ExtractFormulaErrorMsgData(failed), u"bad");
  EXPECT_EQ(StripFormulaErrorMsgData(failed), u"");
  EXPECT_EQ(StripFormulaErrorMsgData(u"12"), u"12");
}

TEST(RichTextDataTest, PictureBlocks) {
  std::map<std::u16string, std::u16string> pictures;
  // Commas separate the entries, a key runs up to and including "}", and the first entry of a key
  // wins, so "{A}zz" is ignored. The empty piece between the two commas takes the empty key first,
  // which is why "nobrace" does not appear.
  ParseRichTextImageData(u"{A}xx,{B}yy,{A}zz,,nobrace,", pictures);
  EXPECT_EQ(pictures, (std::map<std::u16string, std::u16string>{{u"{A}", u"xx"}, {u"{B}", u"yy"}, {u"", u""}}));

  std::u16string block = u"{b}2,{a}1,{c}3,{a}9";
  // A key counts as used wherever its text occurs in the HTML, with or without the zid address.
  // {b} is dropped, the second {a} loses to the first, and the rest is written in key order.
  RemoveUnusedRichTextImgData(block, u"<img src='zid://picture/{c}'/><img src='{a}'/>");
  EXPECT_EQ(block, u"{a}1,{c}3");
  RemoveUnusedRichTextImgData(block, u"<p/>");
  EXPECT_EQ(block, u"");

  // Key order, not block order; an entry without "}" has the empty key, always in use.
  const struct {
    const char16_t* html;
    const char16_t* kept;
  } prunes[] = {{u"{B}", u"{B}yy"}, {u"{B}{A}", u"{A}xx,{B}yy"}, {u"", u""}};
  for (const auto& c : prunes) {
    block = u"{B}yy,{A}xx";
    RemoveUnusedRichTextImgData(block, c.html);
    EXPECT_EQ(block, c.kept) << lvtest::Utf8(c.html);
  }
  block = u"{B}yy,loose";
  RemoveUnusedRichTextImgData(block, u"<p/>");
  EXPECT_EQ(block, u"loose");
  EXPECT_EQ(RichTextDataToPlainText((u"a<BR/>b&amp;c" + kPictures + u"{a}1").c_str()), u"a\r\nb&c");
}

// A comma separates pairs, "|" separates name from value, and "/" escapes all three characters,
// itself included: "A,B" with "1/2" becomes "A/,B|1//2". When splitting, a trailing comma adds an
// empty pair, an empty text gives no pairs, and a name without "|" gets an empty value.
TEST(RichTextDataTest, PackedListValues) {
  const CListValues example = {{u"High", u"3"}, {u"A,B", u"1/2"}};
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString(example), u"High|3,A/,B|1//2");
  const struct {
    const char16_t* packed;
    CListValues pairs;
  } cases[] = {
      {u"High|3,A/,B|1//2", example}, {u"a|1,", {{u"a", u"1"}, {u"", u""}}}, {u"|", {{u"", u""}}}, {u"", {}},
      {u"x/|y|z", {{u"x|y", u"z"}}},  {u"name only", {{u"name only", u""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CCustomCatalogItem::EscapedPairsSplit(c.packed), c.pairs);
  EXPECT_EQ(CCustomCatalogItem::EscapeListString(u"a/b|c,d"), u"a//b/|c/,d");
}

// Real PNG files, encoded by Python: their entries survive parsing, pruning and joining
// behind new HTML, and each kept entry decodes with Python to the original bytes.
TEST(RichTextDataOutside, PngPicturesRoundTripThroughPython) {
  if (!lvtest::RequireTool("python3")) return;
  const std::string folder = lvtest::ScratchFolder("pictures");
  const std::string script = folder + "make.py";
  // clang-format off
  lvtest::WriteAll(script,
                   "import base64, struct, sys, zlib\n"
                   "def png(w, h, rgb):\n"
                   "    def chunk(kind, data):\n"
                   "        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
                   "    rows = b''.join(b'\\x00' + bytes(rgb) * w for _ in range(h))\n"
                   "    return (b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))\n"
                   "            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))\n"
                   "for i, (w, h, rgb) in enumerate([(3, 2, (255, 0, 0)), (16, 9, (0, 128, 255)), (1, 1, (0, 0, 0))]):\n"
                   "    data = png(w, h, rgb)\n"
                   "    open(sys.argv[1] + 'p%d.png' % i, 'wb').write(data)\n"
                   "    print(base64.b64encode(data).decode())\n");
  // clang-format on
  std::vector<std::u16string> encoded;
  std::u16string line;
  // The script prints one line of base64 per picture. Base64 is plain ASCII, so each char can be
  // widened by itself, and print ends the last line with a newline too, so none is left over.
  for (char c : lvtest::RunTool("python3 " + script + " " + folder)) {
    if (c == '\n') {
      encoded.push_back(line);
      line.clear();
    } else {
      line += static_cast<char16_t>(c);
    }
  }
  ASSERT_EQ(encoded.size(), 3u);
  // The keys are not in sorted order, so pruning moves picture 2 ahead of picture 0; the checks
  // below look pictures up by key, not by place.
  const std::u16string keys[] = {u"{8D1C4F2E-0A6B-4C55-9E21-7F3B2A9C1D00}", u"{1F0E9D8C-7B6A-4958-8372-6A5B4C3D2E1F}",
                                 u"{00000000-1111-2222-3333-444444444444}"};
  std::u16string block;
  // Base64 contains neither commas nor braces, so the picture data cannot be mistaken for a
  // separator or the end of a key.
  for (int i = 0; i < 3; ++i) block += (i ? u"," : u"") + keys[i] + encoded[i];

  // The HTML still shows pictures 0 and 2; picture 1 goes.
  const std::u16string html =
      u"<p><img src=\"zid://picture/" + keys[2] + u"\"/>text<img src=\"zid://picture/" + keys[0] + u"\"/></p>";
  RemoveUnusedRichTextImgData(block, html.c_str());
  const std::u16string stored = html + kPictures + block;
  std::u16string cut = stored;
  RemoveRichTextImgData(cut);
  EXPECT_EQ(cut, html);
  std::map<std::u16string, std::u16string> pictures;
  ParseRichTextImageData(ExtractRichTextImgData(stored).c_str(), pictures);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures.count(keys[1]), 0u);
  for (int i : {0, 2}) {
    const std::string data = folder + "d" + std::to_string(i) + ".txt";
    lvtest::WriteAll(data, lvtest::Utf8(pictures[keys[i]]));
    // With validate=True Python rejects characters outside the base64 alphabet instead of skipping
    // them, so stray text in an entry fails the check. The decoded bytes must equal the file and
    // begin with the PNG signature.
    const std::string check =
        "python3 -c \"import base64,sys; a=base64.b64decode(open(sys.argv[1]).read(), validate=True); "
        "b=open(sys.argv[2],'rb').read(); print(a==b and b[:4]==b'\\x89PNG')\" " +
        data + " " + folder + "p" + std::to_string(i) + ".png";
    EXPECT_EQ(lvtest::RunTool(check), "True\n") << i;
  }
}

}  // namespace
