/*
 * Pins down the locale layer: how the user and system locales are chosen, how identifiers and tags
 * convert, and which text each locale query returns. Most checks go through Info, which turns a
 * failed query into a visible marker, and compare against tables of expected values. The choice of
 * locale depends on environment variables, a test override and caches built from them, so tests
 * that touch these use scoped objects that put the former state back. Tests of process-wide
 * counters compare differences, not totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>

#include "platform/base/Locale.h"
#include "platform/base/Utf.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

using namespace platform;

namespace {

constexpr LCID kDeDe = 1031;
constexpr LCID kFrFr = 1036;
constexpr LCID kTnZa = 1074;  // a known locale that ICU has no data for

// Variables that can influence the choice of locale. ScopedLocaleEnvironment goes through this
// list and not through the map it is given, so a name missing here would be ignored without
// notice.
const char* const kLocaleVariables[] = {"LV_LOCALE", "LV_SYSTEM_LOCALE", "LC_ALL", "LC_NUMERIC", "LANG"};

// Sets the locale variables of the environment for the scope (unset where not given)
// and restores them afterwards, with no test override of the user locale meanwhile.
class ScopedLocaleEnvironment {
 public:
  // The override in force is saved before anything changes. The variables are set first and the
  // override is cleared last, so that locales looked up afterwards come from the new environment.
  explicit ScopedLocaleEnvironment(const std::map<std::string, std::string>& values)
      : m_override(UserLocaleOverrideForTesting()) {
    for (const char* name : kLocaleVariables) {
      auto it = values.find(name);
      // Each ScopedEnv is held by pointer, so the vector can grow without moving or copying it. A
      // variable not in the map is unset, not left as it was.
      m_variables.push_back(
          std::make_unique<lvtest::ScopedEnv>(name, it != values.end() ? it->second.c_str() : nullptr));
    }
    SetUserLocaleForTesting(std::nullopt);
  }
  // The variables are cleared by hand because members are destroyed only after this body; the call
  // below would otherwise still see the test's environment.
  ~ScopedLocaleEnvironment() {
    m_variables.clear();  // the environment of before, then the caches built from it
    SetUserLocaleForTesting(m_override);
  }

 private:
  std::optional<std::string> m_override;
  std::vector<std::unique_ptr<lvtest::ScopedEnv>> m_variables;
};

std::u16string Info(LCID lcid, LCTYPE type) { return GetLocaleInfo(lcid, type).value_or(u"<none>"); }

struct ValueCase {
  LCID lcid;
  LCTYPE type;
  const char16_t* value;
};

// The locale tag and the type in hex are added to a failure, as the values alone would not tell
// which row it was.
void ExpectValues(std::span<const ValueCase> cases) {
  for (const ValueCase& c : cases)
    EXPECT_EQ(Info(c.lcid, c.type), c.value) << LcidToTag(c.lcid) << " 0x" << std::hex << c.type;
}

}  // namespace

TEST(Locale, UserAndSystemLocaleFromTheEnvironment) {
  // LV_LOCALE comes first, and LC_ALL and LC_NUMERIC both come before LANG. The first one set
  // decides even if it names no region: LC_ALL=C beside LANG=de_DE.UTF-8 gives en-US. Encoding and
  // modifier are cut off, so "sv_SE.UTF-8@euro" is read as sv_SE, 1053. The system locale equals
  // the user's unless LV_SYSTEM_LOCALE is set.
  struct Case {
    std::map<std::string, std::string> env;
    LCID user;
    LCID system;
  } cases[] = {
      {{{"LV_LOCALE", "de-DE"}}, kDeDe, kDeDe},
      {{{"LV_LOCALE", "de_DE"}}, kDeDe, kDeDe},
      {{{"LV_LOCALE", "1036"}}, kFrFr, kFrFr},
      {{{"LV_LOCALE", "ja-JP"}, {"LANG", "de_DE.UTF-8"}}, 1041, 1041},  // LV_LOCALE first
      {{{"LV_LOCALE", "xx-YY"}}, LCID_EN_US, LCID_EN_US},
      {{{"LV_LOCALE", "1074"}}, LCID_EN_US, LCID_EN_US},  // known, no ICU data
      {{{"LV_LOCALE", "127"}}, LCID_EN_US, LCID_EN_US},   // invariant is no user locale
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, kFrFr, kFrFr},
      {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, LCID_EN_US, LCID_EN_US},
      {{{"LC_NUMERIC", "sv_SE.UTF-8@euro"}, {"LANG", "de_DE"}}, 1053, 1053},
      {{{"LANG", "de_AT.UTF-8"}}, 3079, 3079},
      {{{"LANG", "de_BE.UTF-8"}}, kDeDe, kDeDe},  // unknown region: the language's default
      {{{"LANG", "C.UTF-8"}}, LCID_EN_US, LCID_EN_US},
      {{{"LANG", "POSIX"}}, LCID_EN_US, LCID_EN_US},
      {{{"LANG", ""}}, LCID_EN_US, LCID_EN_US},
      {{}, LCID_EN_US, LCID_EN_US},
      {{{"LV_LOCALE", "de-DE"}, {"LV_SYSTEM_LOCALE", "fr-FR"}}, kDeDe, kFrFr},
      {{{"LANG", "es_ES.UTF-8"}, {"LV_SYSTEM_LOCALE", "2057"}}, 3082, 2057},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so no variable of one row reaches the next.
    ScopedLocaleEnvironment env(c.env);
    std::string label;
    for (const auto& [name, value] : c.env) label += name + "=" + value + " ";
    EXPECT_EQ(GetUserDefaultLCID(), c.user) << label;
    EXPECT_EQ(GetSystemDefaultLCID(), c.system) << label;
    EXPECT_EQ(ResolveLcid(LOCALE_USER_DEFAULT), c.user) << label;
    // The neutral identifier resolves to the user locale, just as the user default does.
    EXPECT_EQ(ResolveLcid(LOCALE_NEUTRAL), c.user) << label;
    EXPECT_EQ(ResolveLcid(LOCALE_SYSTEM_DEFAULT), c.system) << label;
  }
}

TEST(Locale, TestOverrideKeepsAnExplicitSystemLocale) {
  ScopedLocaleEnvironment env({{"LV_LOCALE", "de-DE"}, {"LV_SYSTEM_LOCALE", "fr-FR"}});
  {
    // The override replaces only the user locale. The system locale was named explicitly, so it
    // stays French.
    lvtest::ScopedUserLocale locale("ja-JP");
    EXPECT_EQ(GetUserDefaultLCID(), 1041u);
    EXPECT_EQ(GetSystemDefaultLCID(), kFrFr);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY), u"\u00A5");
  }
  // With the override gone, the environment decides again, and the currency sign follows at once.
  EXPECT_EQ(GetUserDefaultLCID(), kDeDe);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY), u"\u20AC");
}

TEST(Locale, TagsAndIdentifiers) {
  EXPECT_EQ(LcidToTag(1033), "en-US");
  EXPECT_EQ(LcidToTag(0x0C0A), "es-ES");
  EXPECT_EQ(LcidToTag(0x241A), "sr-Latn-RS");
  EXPECT_EQ(LcidToTag(0x9999), "");
  EXPECT_EQ(TagToLcid("de-DE"), kDeDe);
  // Neither case nor the choice between '-' and '_' matters in a tag.
  EXPECT_EQ(TagToLcid("DE_de"), kDeDe);
  EXPECT_EQ(TagToLcid("es-ES"), 0x0C0Au);
  // An unknown tag gives 0, and an unknown identifier gives an empty tag; neither is an error of
  // its own.
  EXPECT_EQ(TagToLcid("xx-YY"), 0u);
  EXPECT_EQ(TagToLcid(""), 0u);
  EXPECT_EQ(IcuLocaleName(kDeDe), "de_DE");
  EXPECT_EQ(IcuLocaleName(0x9999), "");
  // The low 16 bits, 0x0407, are 1031; the 1 above them is the sort id.
  EXPECT_EQ(ResolveLcid(0x00010407), kDeDe);  // the sort id is cleared
  EXPECT_EQ(ResolveLcid(kFrFr), kFrFr);

  // Going to a tag and back must end at the same identifier, so no two installed locales may share
  // a tag.
  for (LCID lcid : EnumInstalledLocales()) {
    EXPECT_EQ(TagToLcid(LcidToTag(lcid)), lcid) << LcidToTag(lcid);
    EXPECT_EQ(Info(lcid, LOCALE_SNAME), platform::FromUtf8(LcidToTag(lcid)));
  }
}

TEST(Locale, InstalledLocales) {
  const std::vector<LCID> installed = EnumInstalledLocales();
  EXPECT_GE(installed.size(), 100u);
  EXPECT_TRUE(std::is_sorted(installed.begin(), installed.end()));
  // In a sorted list equal entries stand side by side, so finding no equal neighbours means there
  // are no duplicates.
  EXPECT_EQ(std::adjacent_find(installed.begin(), installed.end()), installed.end());
  for (LCID lcid : {1033u, 1031u, 2057u, 3079u, 2055u, 1036u, 3084u, 3082u, 1040u, 1043u, 1046u, 1053u, 1045u, 1049u,
                    1041u, 2052u, 1042u, 1035u, 1029u})
    EXPECT_NE(std::find(installed.begin(), installed.end(), lcid), installed.end()) << lcid;
  // The invariant locale is valid but not enumerated; a locale without data is neither.
  EXPECT_EQ(std::find(installed.begin(), installed.end(), LOCALE_INVARIANT), installed.end());
  // kTnZa has a known tag but no data, and such a locale is left out of the list.
  EXPECT_EQ(std::find(installed.begin(), installed.end(), kTnZa), installed.end());

  EXPECT_TRUE(IsValidLocale(1033, LCID_INSTALLED));
  EXPECT_TRUE(IsValidLocale(kDeDe, LCID_SUPPORTED));
  // The default identifiers are resolved first and then checked, so they count as valid although
  // they are not listed themselves.
  EXPECT_TRUE(IsValidLocale(LOCALE_USER_DEFAULT, LCID_INSTALLED));
  EXPECT_TRUE(IsValidLocale(LOCALE_SYSTEM_DEFAULT, LCID_INSTALLED));
  EXPECT_TRUE(IsValidLocale(LOCALE_INVARIANT, LCID_INSTALLED));
  EXPECT_FALSE(IsValidLocale(kTnZa, LCID_INSTALLED));
  EXPECT_FALSE(IsValidLocale(0x9999, LCID_INSTALLED));
  // With neither flag given nothing is tested for, and the answer is false even for an installed
  // locale.
  EXPECT_FALSE(IsValidLocale(1033, 0));
}

TEST(Locale, WindowsValuesOfUsEnglishAndGerman) {
  // Several values must agree with the patterns beside them: "M/d/yyyy" goes with the separator
  // "/", date order 0 and no leading zeros, "dd.MM.yyyy" with ".", order 1 and leading zeros. Days
  // count from Monday as 0, so the first day of the week is 6 (Sunday) for en-US and 0 for de-DE.
  struct Case {
    LCTYPE type;
    const char16_t* enUS;
    const char16_t* deDE;
  } cases[] = {
      {LOCALE_SDECIMAL, u".", u","},
      {LOCALE_STHOUSAND, u",", u"."},
      {LOCALE_SGROUPING, u"3;0", u"3;0"},
      {LOCALE_IDIGITS, u"2", u"2"},
      {LOCALE_ILZERO, u"1", u"1"},
      {LOCALE_INEGNUMBER, u"1", u"1"},
      {LOCALE_SCURRENCY, u"$", u"\u20AC"},
      {LOCALE_SINTLSYMBOL, u"USD", u"EUR"},
      {LOCALE_SMONDECIMALSEP, u".", u","},
      {LOCALE_SMONTHOUSANDSEP, u",", u"."},
      {LOCALE_SMONGROUPING, u"3;0", u"3;0"},
      {LOCALE_ICURRDIGITS, u"2", u"2"},
      {LOCALE_ICURRENCY, u"0", u"3"},
      {LOCALE_INEGCURR, u"0", u"8"},
      {LOCALE_SSHORTDATE, u"M/d/yyyy", u"dd.MM.yyyy"},
      {LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy", u"dddd, d. MMMM yyyy"},
      {LOCALE_STIMEFORMAT, u"h:mm:ss tt", u"HH:mm:ss"},
      {LOCALE_SYEARMONTH, u"MMMM yyyy", u"MMMM yyyy"},
      {LOCALE_S1159, u"AM", u""},
      {LOCALE_S2359, u"PM", u""},
      {LOCALE_SLIST, u",", u";"},
      {LOCALE_IMEASURE, u"1", u"0"},
      {LOCALE_SDATE, u"/", u"."},
      {LOCALE_STIME, u":", u":"},
      {LOCALE_IDATE, u"0", u"1"},
      {LOCALE_ILDATE, u"0", u"1"},
      {LOCALE_ITIME, u"0", u"1"},
      {LOCALE_ITIMEMARKPOSN, u"0", u"0"},
      {LOCALE_ICENTURY, u"1", u"1"},
      {LOCALE_ITLZERO, u"0", u"1"},
      {LOCALE_IDAYLZERO, u"0", u"1"},
      {LOCALE_IMONLZERO, u"0", u"1"},
      {LOCALE_IFIRSTDAYOFWEEK, u"6", u"0"},
      {LOCALE_ICALENDARTYPE, u"1", u"1"},
      {LOCALE_SDAYNAME1, u"Monday", u"Montag"},
      {LOCALE_SDAYNAME7, u"Sunday", u"Sonntag"},
      {LOCALE_SABBREVDAYNAME1, u"Mon", u"Mo"},
      {LOCALE_SABBREVDAYNAME7, u"Sun", u"So"},
      {LOCALE_SMONTHNAME1, u"January", u"Januar"},
      {LOCALE_SMONTHNAME12, u"December", u"Dezember"},
      {LOCALE_SABBREVMONTHNAME1 + 2, u"Mar", u"M\u00E4r"},
      {LOCALE_SABBREVMONTHNAME12, u"Dec", u"Dez"},
      {LOCALE_SPOSITIVESIGN, u"+", u"+"},
      {LOCALE_SNEGATIVESIGN, u"-", u"-"},
      {LOCALE_SNATIVEDIGITS, u"0123456789", u"0123456789"},
      {LOCALE_ILANGUAGE, u"0409", u"0407"},
      {LOCALE_SENGLANGUAGE, u"English", u"German"},
      {LOCALE_SNATIVELANGNAME, u"English", u"Deutsch"},
      {LOCALE_SABBREVLANGNAME, u"ENU", u"DEU"},
      {LOCALE_ICOUNTRY, u"1", u"49"},
      {LOCALE_SENGCOUNTRY, u"United States", u"Germany"},
      {LOCALE_SNATIVECTRYNAME, u"United States", u"Deutschland"},
      {LOCALE_SABBREVCTRYNAME, u"USA", u"DEU"},
      {LOCALE_IDEFAULTCODEPAGE, u"437", u"850"},
      {LOCALE_IDEFAULTANSICODEPAGE, u"1252", u"1252"},
      {LOCALE_SISO639LANGNAME, u"en", u"de"},
      {LOCALE_SISO3166CTRYNAME, u"US", u"DE"},
      {LOCALE_SNAME, u"en-US", u"de-DE"},
      {LOCALE_SENGCURRNAME, u"US Dollar", u"Euro"},
      {LOCALE_SNATIVECURRNAME, u"US Dollar", u"Euro"},
  };
  // The month types are consecutive, so the table can reach March as the first abbreviated month
  // plus 2.
  for (const Case& c : cases) {
    EXPECT_EQ(Info(LCID_EN_US, c.type), c.enUS) << "en-US 0x" << std::hex << c.type;
    EXPECT_EQ(Info(kDeDe, c.type), c.deDE) << "de-DE 0x" << std::hex << c.type;
  }
}

TEST(Locale, WindowsValuesOfOtherTabledLocales) {
  // Cases where a near relative differs: de-AT puts the sign before the currency (9) while de-DE
  // has 8, and de-CH uses a point and an apostrophe. ja-JP has no currency decimals. In the zh-CN
  // long date the quotes mark literal text and belong to the value.
  const ValueCase cases[] = {
      {2055, LOCALE_STHOUSAND, u"'"},  // de-CH
      {2055, LOCALE_SDECIMAL, u"."},
      {3079, LOCALE_INEGCURR, u"9"},  // de-AT: -€ 1.234,56
      {1036, LOCALE_STHOUSAND, u"\u202F"},
      {3084, LOCALE_SSHORTDATE, u"yyyy-MM-dd"},
      {3084, LOCALE_SDATE, u"-"},
      {1043, LOCALE_INEGCURR, u"12"},  // nl-NL: € -1.234,56
      {1041, LOCALE_ICURRDIGITS, u"0"},
      {1041, LOCALE_S1159, u"\u5348\u524D"},
      {1042, LOCALE_ITIMEMARKPOSN, u"1"},  // ko-KR: "tt h:mm:ss"
      {2052, LOCALE_SLONGDATE, u"yyyy'\u5E74'M'\u6708'd'\u65E5'"},
      {1049, LOCALE_SCURRENCY, u"\u20BD"},
  };
  ExpectValues(cases);
}

TEST(Locale, LocalesOnlyIcuDescribes) {
  // Grouping "3;2;0" takes three digits first and then repeats groups of two, so 1234567 is
  // written 12,34,567. For ar-SA the native digits are the Arabic ones, although its separator and
  // minus sign are the ASCII ones. Serbian has two identifiers, and its code page depends on the
  // script: 1250 for Latin, 1251 for Cyrillic.
  const ValueCase cases[] = {
      // fi-FI
      {1035, LOCALE_SDECIMAL, u","},
      {1035, LOCALE_STHOUSAND, u"\u00A0"},
      {1035, LOCALE_SCURRENCY, u"\u20AC"},
      {1035, LOCALE_ICURRENCY, u"3"},
      {1035, LOCALE_INEGCURR, u"8"},
      {1035, LOCALE_SSHORTDATE, u"d.M.yyyy"},
      {1035, LOCALE_IDATE, u"1"},
      {1035, LOCALE_SLIST, u";"},
      {1035, LOCALE_SDAYNAME1, u"maanantai"},
      {1035, LOCALE_S1159, u""},
      // cs-CZ
      {1029, LOCALE_SCURRENCY, u"K\u010D"},
      {1029, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
      {1029, LOCALE_STIMEFORMAT, u"H:mm:ss"},
      {1029, LOCALE_IMEASURE, u"0"},
      // en-IN groups by three, then by two
      {16393, LOCALE_SGROUPING, u"3;2;0"},
      {16393, LOCALE_SMONGROUPING, u"3;2;0"},
      // ar-SA: ASCII digits with their separators, the Gregorian calendar, no marks
      {1025, LOCALE_SDECIMAL, u"."},
      {1025, LOCALE_SNATIVEDIGITS, u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"},
      {1025, LOCALE_SSHORTDATE, u"d/M/yyyy"},
      {1025, LOCALE_SNEGATIVESIGN, u"-"},
      // code pages follow the script; Canada's country code is Windows' own 2
      {0x241A, LOCALE_IDEFAULTANSICODEPAGE, u"1250"},  // sr-Latn-RS
      {0x281A, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},  // sr-Cyrl-RS
      {1081, LOCALE_IDEFAULTANSICODEPAGE, u"0"},       // hi-IN: Unicode only
      {1081, LOCALE_IDEFAULTCODEPAGE, u"1"},
      {4105, LOCALE_ICOUNTRY, u"2"},  // en-CA
  };
  ExpectValues(cases);
}

// Holds every installed locale to rules that must be true whatever the language, without expected
// texts, so it also covers locales that no table above mentions.
TEST(Locale, EveryInstalledLocaleGivesSaneValues) {
  for (LCID lcid : EnumInstalledLocales()) {
    const std::string tag = LcidToTag(lcid);
    for (LCTYPE type : {LOCALE_SDECIMAL, LOCALE_SCURRENCY, LOCALE_SSHORTDATE, LOCALE_SLONGDATE, LOCALE_STIMEFORMAT,
                        LOCALE_SDAYNAME1, LOCALE_SMONTHNAME12, LOCALE_SLANGUAGE, LOCALE_SENGLANGUAGE})
      EXPECT_FALSE(Info(lcid, type).empty()) << tag << " 0x" << std::hex << type;
    // With equal separators, a number such as 1.234 could be read in two ways.
    EXPECT_NE(Info(lcid, LOCALE_SDECIMAL), Info(lcid, LOCALE_STHOUSAND)) << tag;
    const std::u16string grouping = Info(lcid, LOCALE_SGROUPING);
    EXPECT_TRUE(grouping == u"3;0" || grouping == u"3;2;0" || grouping == u"0") << tag;
    // stoi throws on text that is no number, so a failed query ends the test here with an error.
    const int negative = std::stoi(lvtest::Utf8(Info(lcid, LOCALE_INEGCURR)));
    EXPECT_TRUE(negative >= 0 && negative <= 15) << tag;
    // The short date must show the year with four digits, so that the century is not lost.
    EXPECT_NE(Info(lcid, LOCALE_SSHORTDATE).find(u"yyyy"), std::u16string::npos) << tag;
    EXPECT_NE(Info(lcid, LOCALE_STIMEFORMAT).find(u"m"), std::u16string::npos) << tag;
  }
}

TEST(Locale, InvariantLocale) {
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SDECIMAL), u".");
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SCURRENCY), u"\u00A4");
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SSHORTDATE), u"MM/dd/yyyy");
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SENGLANGUAGE), u"Invariant Language");
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SNAME), u"");
}

TEST(Locale, GenitiveMonthNames) {
  constexpr LCID kRuRu = 1049;
  EXPECT_EQ(Info(kRuRu, LOCALE_SMONTHNAME1), u"\u044F\u043D\u0432\u0430\u0440\u044C");  // январь
  // The flag is added to the month type. Russian then gives the form used beside a day number,
  // with a different last letter.
  EXPECT_EQ(Info(kRuRu, LOCALE_SMONTHNAME1 | LOCALE_RETURN_GENITIVE_NAMES),
            u"\u044F\u043D\u0432\u0430\u0440\u044F");  // января
  // German has no separate form, so the plain name comes back and the query does not fail.
  EXPECT_EQ(Info(kDeDe, LOCALE_SMONTHNAME1 | LOCALE_RETURN_GENITIVE_NAMES), u"Januar");
  // Combined with a day name or a separator, the flag makes the query fail; it is not ignored.
  EXPECT_FALSE(GetLocaleInfo(kDeDe, LOCALE_SDAYNAME1 | LOCALE_RETURN_GENITIVE_NAMES));
  EXPECT_FALSE(GetLocaleInfo(kDeDe, LOCALE_SDECIMAL | LOCALE_RETURN_GENITIVE_NAMES));
}

TEST(Locale, FailuresAndFlags) {
  EXPECT_FALSE(GetLocaleInfo(0x9999, LOCALE_SDECIMAL));
  // Having a tag is not enough: a locale without data fails like an unknown one.
  EXPECT_FALSE(GetLocaleInfo(kTnZa, LOCALE_SDECIMAL));
  EXPECT_FALSE(GetLocaleInfo(LCID_EN_US, 0x7777));
  // Results are text, so a request for a binary number is refused, although the same type succeeds
  // without the flag.
  EXPECT_FALSE(GetLocaleInfo(LCID_EN_US, LOCALE_ICURRDIGITS | LOCALE_RETURN_NUMBER));
  // This flag and the next one change nothing here: the value is the same as without them.
  EXPECT_EQ(Info(kDeDe, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), u",");
  EXPECT_EQ(Info(kDeDe, LOCALE_SDECIMAL | LOCALE_USE_CP_ACP), u",");
  // The sort id is cleared for queries as well, which leaves 0x0407, German.
  EXPECT_EQ(Info(0x00010407, LOCALE_SDECIMAL), u",");
}

// The user locale answers LOCALE_USER_DEFAULT; the system locale (the same here) names
// the languages.
TEST(Locale, UserLocaleDrivesDefaultsAndLanguageNames) {
  ScopedLocaleEnvironment env({});  // no LV_SYSTEM_LOCALE
  {
    lvtest::ScopedUserLocale locale("de-DE");
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u",");
    EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL), u",");
    // The localized name is written in the system locale's language, not in that of the locale
    // asked about; the English name stays English.
    EXPECT_EQ(Info(LCID_EN_US, LOCALE_SLANGUAGE), u"Englisch (Vereinigte Staaten)");
    EXPECT_EQ(Info(LCID_EN_US, LOCALE_SENGLANGUAGE), u"English");
  }
  // The first override ended with its block, so the two do not overlap. An identifier in decimal
  // is accepted in place of a tag.
  lvtest::ScopedUserLocale locale("1033");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u".");
  EXPECT_EQ(Info(kDeDe, LOCALE_SLANGUAGE), u"German (Germany)");
  EXPECT_EQ(Info(kDeDe, LOCALE_SCOUNTRY), u"Germany");
}

TEST(Locale, ResetCallsEveryRegisteredReset) {
  auto calls = std::make_shared<int>(0);  // the function outlives the test
  // The lambda owns a share of the counter, so a reset in a later test still finds it alive.
  OnLocaleCacheReset([calls] { ++*calls; });
  ResetLocaleCaches();
  EXPECT_EQ(*calls, 1);
  { lvtest::ScopedUserLocale locale("de-DE"); }  // resets on entry and on exit
  // One direct reset, plus one on entering and one on leaving the scope, makes 3.
  EXPECT_EQ(*calls, 3);
}

TEST(Locale, QueriesAreCounted) {
  // The counters run on through the whole process and other tests add to them, so only the
  // increase is compared.
  const uint64_t before = LocaleQueryCountForTesting();
  const uint64_t enumerations = LocaleEnumerationCountForTesting();
  GetLocaleInfo(LCID_EN_US, LOCALE_SDATE);  // derived from the short date: counted once
  IsValidLocale(LCID_EN_US, LCID_INSTALLED);
  EnumInstalledLocales();
  // One for each of the three calls above. The enumeration counts here as well as in its own
  // counter, while the validity check adds nothing to that second counter.
  EXPECT_EQ(LocaleQueryCountForTesting() - before, 3u);
  EXPECT_EQ(LocaleEnumerationCountForTesting() - enumerations, 1u);
}
