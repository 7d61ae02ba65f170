/*
 * Checks GUID parsing and printing, MD5 digests of UTF-16 text and the escaping of text for RTF.
 * Fixed expectations pin the exact output, while round trips and the uuidgen tool check GUIDs that
 * differ from run to run. The two hash functions are held against each other: hashing UTF-8
 * directly must equal converting it first and hashing the result.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"

using groundwork::CreateGUID;
using groundwork::GUIDToString;
using groundwork::StringToGUID;

TEST(Guid, NullGuidText) {
  EXPECT_EQ(GUIDToString(groundwork::CreateNullGUID(), false), u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(GUIDToString(groundwork::CreateNullGUID(), true), u"00000000-0000-0000-0000-000000000000");
}

TEST(Guid, AcceptedAndRefusedForms) {
  const GUID expected{0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
  // Each brace is optional on its own and the case of the digits is free, so all five spellings
  // give one value.
  for (const char16_t* text : {u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", u"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
                               u"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
                               u"0a1b2c3d-4E5F-6071-8293-A4B5C6D7E8F9"}) {
    EXPECT_EQ(StringToGUID(text), expected) << lvtest::Utf8(text);
  }
  // Anything beyond that is refused as a whole with GUID_NULL: blanks at either end, missing
  // hyphens, a non-hex digit or doubled braces. A caller therefore can't tell a refused text from
  // the null GUID itself.
  for (const char16_t* text :
       {u"", u" 0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9} ",
        u"0A1B2C3D4E5F60718293A4B5C6D7E8F9", u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}", u"{}",
        u"{{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}}"}) {
    EXPECT_EQ(StringToGUID(text), GUID_NULL) << lvtest::Utf8(text);
  }
  EXPECT_EQ(StringToGUID(nullptr), GUID_NULL);
}

TEST(Guid, NewGuidsRoundTrip) {
  const GUID a = CreateGUID();
  const GUID b = CreateGUID();
  EXPECT_NE(a, GUID_NULL);
  EXPECT_NE(a, b);
  // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
  // variant, binary 10.
  EXPECT_EQ(a.Data3 >> 12, 4) << "version 4";
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80) << "RFC 4122 variant";
  for (bool withoutBraces : {false, true}) {
    const std::u16string text = GUIDToString(a, withoutBraces);
    // 32 digits and 4 hyphens make 36 characters; the braces add two.
    EXPECT_EQ(text.size(), withoutBraces ? 36u : 38u);
    EXPECT_EQ(StringToGUID(text.c_str()), a);
  }
}

TEST(Guid, ReadsUuidgenOutput) {
  if (!lvtest::RequireTool("uuidgen")) return;
  std::string generated = lvtest::RunTool("uuidgen");
  ASSERT_GE(generated.size(), 36u) << generated;
  // Drops the line end that the tool prints after the 36 characters, since StringToGUID refuses
  // trailing text.
  generated.resize(36);
  const GUID parsed = StringToGUID(groundwork::FromUtf8(generated).c_str());
  ASSERT_NE(parsed, GUID_NULL);
  std::string upper = generated;
  // GUIDToString writes capitals, whatever case the tool used. The cast matters because toupper is
  // undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(lvtest::Utf8(GUIDToString(parsed, true)), upper);
}

TEST(HashString, Md5OfUtf16Units) {
  // The empty text is the RFC 1321 digest of zero bytes.
  EXPECT_EQ(groundwork::HashString(u""), u"D41D8CD98F00B204E9800998ECF8427E");
  // The digest covers two bytes per UTF-16 unit, six here, so it differs from the MD5 of the ASCII
  // text.
  EXPECT_EQ(groundwork::HashString(u"abc"), u"CE1473CF80C6B3FDA8E3DFC006ADC315");
  EXPECT_EQ(groundwork::HashString(u"Straße €"), u"B1FF1D7D93A5E8A790EC0E07F14AC287");
  EXPECT_EQ(groundwork::HashString(u"\U0001F600 smile"), u"8E8FAADD3525514B928F76DE5D3E150A");
  // Null gives an empty result, unlike the empty text, which has a digest.
  EXPECT_EQ(groundwork::HashString(nullptr), u"");
}

TEST(HashString, OfUtf8TextIsTheDigestOfItsUtf16Form) {
  // Long texts are widened piece by piece: characters and broken sequences cut across the
  // pieces' bounds must give the digest of the text widened whole.
  const std::string run(16383, 'a');
  // The run of 16383 bytes puts the three-byte character after it across offset 16384. The last
  // case is 40000 lead bytes, none with its continuation.
  const std::string cases[] = {
      "",
      "abc",
      "Stra\xC3\x9F"
      "e \xE2\x82\xAC",
      "\xF0\x9F\x98\x80 smile",
      "cut \xE2\x82",
      "stray \x80\x80\x80\x80\x80 bytes",
      run + "\xE2\x82\xAC" + run + "\xF0\x9F\x98\x80" + run,
      run + "\xE2\x82" + run,
      std::string(40000, '\xC3') + "x",
  };
  for (const std::string& text : cases) {
    const std::u16string units = groundwork::FromUtf8(text);
    EXPECT_EQ(groundwork::HashUtf8AsUtf16(text), groundwork::HashString(units.c_str())) << text.size();
  }
}

TEST(StrToRTF, EveryUnitEscaped) {
  EXPECT_EQ(groundwork::StrToRTF(u"A"), u"\\u65?");
  EXPECT_EQ(groundwork::StrToRTF(u"a1\r\n"), u"\\u97?\\u49?\\u13?\\u10?");
  // Units are written as unsigned decimals, so U+FFFF is 65535 and not -1. A character outside the
  // BMP becomes two escapes, one per surrogate: 0xD83D is 55357 and 0xDE00 is 56832.
  EXPECT_EQ(groundwork::StrToRTF(u"\u20AC\uFFFF\U0001F600"), u"\\u8364?\\u65535?\\u55357?\\u56832?");
  EXPECT_EQ(groundwork::StrToRTF(u""), u"");
  EXPECT_EQ(groundwork::StrToRTF(nullptr), u"");
}
