// The locale layer's data: the known locales with their Windows identifiers, the Windows
// values that win over ICU's data, telephone country codes and code pages.

#include "platform/base/LocaleTable.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/base/Ascii.h"

namespace platform::locale_data {
namespace {

// clang-format off
constexpr LocaleEntry kLocales[] = {
    // The invariant locale: valid, but never enumerated as installed.
    {0x007F, "", "en_US_POSIX"},
    {0x0401, "ar-SA", "ar_SA"},
    {0x0402, "bg-BG", "bg_BG"},
    {0x0403, "ca-ES", "ca_ES"},
    {0x0404, "zh-TW", "zh_TW"},
    {0x0405, "cs-CZ", "cs_CZ"},
    {0x0406, "da-DK", "da_DK"},
    {0x0407, "de-DE", "de_DE"},
    {0x0408, "el-GR", "el_GR"},
    {0x0409, "en-US", "en_US"},
    {0x040A, "es-ES_tradnl", "es_ES"},
    {0x040B, "fi-FI", "fi_FI"},
    {0x040C, "fr-FR", "fr_FR"},
    {0x040D, "he-IL", "he_IL"},
    {0x040E, "hu-HU", "hu_HU"},
    {0x040F, "is-IS", "is_IS"},
    {0x0410, "it-IT", "it_IT"},
    {0x0411, "ja-JP", "ja_JP"},
    {0x0412, "ko-KR", "ko_KR"},
    {0x0413, "nl-NL", "nl_NL"},
    {0x0414, "nb-NO", "nb_NO"},
    {0x0415, "pl-PL", "pl_PL"},
    {0x0416, "pt-BR", "pt_BR"},
    {0x0417, "rm-CH", "rm_CH"},
    {0x0418, "ro-RO", "ro_RO"},
    {0x0419, "ru-RU", "ru_RU"},
    {0x041A, "hr-HR", "hr_HR"},
    {0x041B, "sk-SK", "sk_SK"},
    {0x041C, "sq-AL", "sq_AL"},
    {0x041D, "sv-SE", "sv_SE"},
    {0x041E, "th-TH", "th_TH"},
    {0x041F, "tr-TR", "tr_TR"},
    {0x0420, "ur-PK", "ur_PK"},
    {0x0421, "id-ID", "id_ID"},
    {0x0422, "uk-UA", "uk_UA"},
    {0x0423, "be-BY", "be_BY"},
    {0x0424, "sl-SI", "sl_SI"},
    {0x0425, "et-EE", "et_EE"},
    {0x0426, "lv-LV", "lv_LV"},
    {0x0427, "lt-LT", "lt_LT"},
    {0x0428, "tg-Cyrl-TJ", "tg_TJ"},
    {0x0429, "fa-IR", "fa_IR"},
    {0x042A, "vi-VN", "vi_VN"},
    {0x042B, "hy-AM", "hy_AM"},
    {0x042C, "az-Latn-AZ", "az_Latn_AZ"},
    {0x042D, "eu-ES", "eu_ES"},
    {0x042E, "hsb-DE", "hsb_DE"},
    {0x042F, "mk-MK", "mk_MK"},
    {0x0430, "st-ZA", "st_ZA"},
    {0x0431, "ts-ZA", "ts_ZA"},
    {0x0432, "tn-ZA", "tn_ZA"},
    {0x0434, "xh-ZA", "xh_ZA"},
    {0x0435, "zu-ZA", "zu_ZA"},
    {0x0436, "af-ZA", "af_ZA"},
    {0x0437, "ka-GE", "ka_GE"},
    {0x0438, "fo-FO", "fo_FO"},
    {0x0439, "hi-IN", "hi_IN"},
    {0x043A, "mt-MT", "mt_MT"},
    {0x043B, "se-NO", "se_NO"},
    {0x043E, "ms-MY", "ms_MY"},
    {0x043F, "kk-KZ", "kk_KZ"},
    {0x0440, "ky-KG", "ky_KG"},
    {0x0441, "sw-KE", "sw_KE"},
    {0x0442, "tk-TM", "tk_TM"},
    {0x0443, "uz-Latn-UZ", "uz_Latn_UZ"},
    {0x0444, "tt-RU", "tt_RU"},
    {0x0445, "bn-IN", "bn_IN"},
    {0x0446, "pa-IN", "pa_IN"},
    {0x0447, "gu-IN", "gu_IN"},
    {0x0448, "or-IN", "or_IN"},
    {0x0449, "ta-IN", "ta_IN"},
    {0x044A, "te-IN", "te_IN"},
    {0x044B, "kn-IN", "kn_IN"},
    {0x044C, "ml-IN", "ml_IN"},
    {0x044D, "as-IN", "as_IN"},
    {0x044E, "mr-IN", "mr_IN"},
    {0x044F, "sa-IN", "sa_IN"},
    {0x0450, "mn-MN", "mn_MN"},
    {0x0451, "bo-CN", "bo_CN"},
    {0x0452, "cy-GB", "cy_GB"},
    {0x0453, "km-KH", "km_KH"},
    {0x0454, "lo-LA", "lo_LA"},
    {0x0455, "my-MM", "my_MM"},
    {0x0456, "gl-ES", "gl_ES"},
    {0x0457, "kok-IN", "kok_IN"},
    {0x045A, "syr-SY", "syr_SY"},
    {0x045B, "si-LK", "si_LK"},
    {0x045E, "am-ET", "am_ET"},
    {0x0461, "ne-NP", "ne_NP"},
    {0x0462, "fy-NL", "fy_NL"},
    {0x0463, "ps-AF", "ps_AF"},
    {0x0464, "fil-PH", "fil_PH"},
    {0x0465, "dv-MV", "dv_MV"},
    {0x0468, "ha-Latn-NG", "ha_NG"},
    {0x046A, "yo-NG", "yo_NG"},
    {0x046B, "quz-BO", "qu_BO"},
    {0x046C, "nso-ZA", "nso_ZA"},
    {0x046E, "lb-LU", "lb_LU"},
    {0x046F, "kl-GL", "kl_GL"},
    {0x0470, "ig-NG", "ig_NG"},
    {0x0473, "ti-ET", "ti_ET"},
    {0x0474, "gn-PY", "gn_PY"},
    {0x0477, "so-SO", "so_SO"},
    {0x0478, "ii-CN", "ii_CN"},
    {0x047A, "arn-CL", "arn_CL"},
    {0x047E, "br-FR", "br_FR"},
    {0x0480, "ug-CN", "ug_CN"},
    {0x0481, "mi-NZ", "mi_NZ"},
    {0x0482, "oc-FR", "oc_FR"},
    {0x0483, "co-FR", "co_FR"},
    {0x0485, "sah-RU", "sah_RU"},
    {0x0487, "rw-RW", "rw_RW"},
    {0x0488, "wo-SN", "wo_SN"},
    {0x048C, "prs-AF", "fa_AF"},
    {0x0491, "gd-GB", "gd_GB"},
    {0x0492, "ku-Arab-IQ", "ckb_IQ"},
    {0x0801, "ar-IQ", "ar_IQ"},
    {0x0803, "ca-ES-valencia", "ca_ES_VALENCIA"},
    {0x0804, "zh-CN", "zh_CN"},
    {0x0807, "de-CH", "de_CH"},
    {0x0809, "en-GB", "en_GB"},
    {0x080A, "es-MX", "es_MX"},
    {0x080C, "fr-BE", "fr_BE"},
    {0x0810, "it-CH", "it_CH"},
    {0x0813, "nl-BE", "nl_BE"},
    {0x0814, "nn-NO", "nn_NO"},
    {0x0816, "pt-PT", "pt_PT"},
    {0x0818, "ro-MD", "ro_MD"},
    {0x0819, "ru-MD", "ru_MD"},
    {0x081D, "sv-FI", "sv_FI"},
    {0x0820, "ur-IN", "ur_IN"},
    {0x082C, "az-Cyrl-AZ", "az_Cyrl_AZ"},
    {0x082E, "dsb-DE", "dsb_DE"},
    {0x083B, "se-SE", "se_SE"},
    {0x083C, "ga-IE", "ga_IE"},
    {0x083E, "ms-BN", "ms_BN"},
    {0x0843, "uz-Cyrl-UZ", "uz_Cyrl_UZ"},
    {0x0845, "bn-BD", "bn_BD"},
    {0x0846, "pa-Arab-PK", "pa_Arab_PK"},
    {0x0859, "sd-Arab-PK", "sd_Arab_PK"},
    {0x0867, "ff-Latn-SN", "ff_Latn_SN"},
    {0x086B, "quz-EC", "qu_EC"},
    {0x0C01, "ar-EG", "ar_EG"},
    {0x0C04, "zh-HK", "zh_HK"},
    {0x0C07, "de-AT", "de_AT"},
    {0x0C09, "en-AU", "en_AU"},
    {0x0C0A, "es-ES", "es_ES"},
    {0x0C0C, "fr-CA", "fr_CA"},
    {0x0C3B, "se-FI", "se_FI"},
    {0x0C51, "dz-BT", "dz_BT"},
    {0x0C6B, "quz-PE", "qu_PE"},
    {0x1001, "ar-LY", "ar_LY"},
    {0x1004, "zh-SG", "zh_SG"},
    {0x1007, "de-LU", "de_LU"},
    {0x1009, "en-CA", "en_CA"},
    {0x100A, "es-GT", "es_GT"},
    {0x100C, "fr-CH", "fr_CH"},
    {0x101A, "hr-BA", "hr_BA"},
    {0x105F, "zgh-Tfng-MA", "zgh_MA"},
    {0x1401, "ar-DZ", "ar_DZ"},
    {0x1404, "zh-MO", "zh_MO"},
    {0x1407, "de-LI", "de_LI"},
    {0x1409, "en-NZ", "en_NZ"},
    {0x140A, "es-CR", "es_CR"},
    {0x140C, "fr-LU", "fr_LU"},
    {0x141A, "bs-Latn-BA", "bs_Latn_BA"},
    {0x1801, "ar-MA", "ar_MA"},
    {0x1809, "en-IE", "en_IE"},
    {0x180A, "es-PA", "es_PA"},
    {0x180C, "fr-MC", "fr_MC"},
    {0x1C01, "ar-TN", "ar_TN"},
    {0x1C09, "en-ZA", "en_ZA"},
    {0x1C0A, "es-DO", "es_DO"},
    {0x2001, "ar-OM", "ar_OM"},
    {0x2009, "en-JM", "en_JM"},
    {0x200A, "es-VE", "es_VE"},
    {0x200C, "fr-RE", "fr_RE"},
    {0x201A, "bs-Cyrl-BA", "bs_Cyrl_BA"},
    {0x2401, "ar-YE", "ar_YE"},
    {0x2409, "en-029", "en_029"},
    {0x240A, "es-CO", "es_CO"},
    {0x240C, "fr-CD", "fr_CD"},
    {0x241A, "sr-Latn-RS", "sr_Latn_RS"},
    {0x243B, "smn-FI", "smn_FI"},
    {0x2801, "ar-SY", "ar_SY"},
    {0x2809, "en-BZ", "en_BZ"},
    {0x280A, "es-PE", "es_PE"},
    {0x280C, "fr-SN", "fr_SN"},
    {0x281A, "sr-Cyrl-RS", "sr_Cyrl_RS"},
    {0x2C01, "ar-JO", "ar_JO"},
    {0x2C09, "en-TT", "en_TT"},
    {0x2C0A, "es-AR", "es_AR"},
    {0x2C0C, "fr-CM", "fr_CM"},
    {0x2C1A, "sr-Latn-ME", "sr_Latn_ME"},
    {0x3001, "ar-LB", "ar_LB"},
    {0x3009, "en-ZW", "en_ZW"},
    {0x300A, "es-EC", "es_EC"},
    {0x300C, "fr-CI", "fr_CI"},
    {0x301A, "sr-Cyrl-ME", "sr_Cyrl_ME"},
    {0x3401, "ar-KW", "ar_KW"},
    {0x3409, "en-PH", "en_PH"},
    {0x340A, "es-CL", "es_CL"},
    {0x340C, "fr-ML", "fr_ML"},
    {0x3801, "ar-AE", "ar_AE"},
    {0x380A, "es-UY", "es_UY"},
    {0x380C, "fr-MA", "fr_MA"},
    {0x3C01, "ar-BH", "ar_BH"},
    {0x3C09, "en-HK", "en_HK"},
    {0x3C0A, "es-PY", "es_PY"},
    {0x3C0C, "fr-HT", "fr_HT"},
    {0x4001, "ar-QA", "ar_QA"},
    {0x4009, "en-IN", "en_IN"},
    {0x400A, "es-BO", "es_BO"},
    {0x4409, "en-MY", "en_MY"},
    {0x440A, "es-SV", "es_SV"},
    {0x4809, "en-SG", "en_SG"},
    {0x480A, "es-HN", "es_HN"},
    {0x4C09, "en-AE", "en_AE"},
    {0x4C0A, "es-NI", "es_NI"},
    {0x500A, "es-PR", "es_PR"},
    {0x540A, "es-US", "es_US"},
    {0x580A, "es-419", "es_419"},
};
// clang-format on

constexpr bool SortedByLcid() {
  // Starts at 1 because each step compares an entry with its predecessor. The test uses >= rather
  // than >, so two rows with the same LCID are refused as well as rows in the wrong order: 0x0407
  // followed by 0x0407 fails just as 0x0409 followed by 0x0407 does.
  for (std::size_t i = 1; i < std::size(kLocales); ++i)
    if (kLocales[i - 1].lcid >= kLocales[i].lcid) return false;
  return true;
}
// FindLocale searches the table by halving, which works only on ascending LCIDs. A new row in the
// wrong place would make it miss entries that are present, so the order is checked while
// compiling. Rows go by the whole LCID and not by language: 0x0801 (ar-IQ) stands after 0x0492,
// far from 0x0401 (ar-SA).
static_assert(SortedByLcid(), "the locale table must be sorted by LCID without duplicates");

// Maps both separators to '-' and ASCII capitals to small letters, so "de_DE" and "DE-de" both
// become "de-de". One character always gives one character, which is why SameTag may compare
// lengths before it folds anything.
char Fold(char c) { return c == '_' ? '-' : ToLowerAscii(c); }

// Equality of two tags under Fold, without building folded copies. It compares whole tags: "es-ES"
// does not match "es-ES_tradnl", although it is the beginning of it.
bool SameTag(std::string_view a, std::string_view b) {
  // This test must come first: the loop below runs over the length of `a` and reads `b` at the
  // same positions, so a shorter `b` would be read past its end.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Windows values of current Windows versions where ICU's data (CLDR) differ: mostly
// four-digit years in short dates, Windows' own long-date and currency forms, and
// AM/PM texts that 24-hour locales leave empty.
// clang-format off
const WindowsValues kWindowsValues[] = {
    {.icuName = "en_US_POSIX", .decimal = u".", .thousand = u",", .currency = u"\u00A4",
     .currencyOrder = u"0", .negativeCurrency = u"0", .shortDate = u"MM/dd/yyyy",
     .longDate = u"dddd, dd MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"AM", .pm = u"PM",
     .list = u",", .abbrevLanguage = u"IVL"},
    {.icuName = "en_US", .decimal = u".", .thousand = u",", .currency = u"$",
     .currencyOrder = u"0", .negativeCurrency = u"0", .shortDate = u"M/d/yyyy",
     .longDate = u"dddd, MMMM d, yyyy", .timeFormat = u"h:mm:ss tt", .am = u"AM", .pm = u"PM",
     .list = u",", .measure = u"1", .abbrevLanguage = u"ENU"},
    {.icuName = "en_GB", .decimal = u".", .thousand = u",", .currency = u"\u00A3",
     .currencyOrder = u"0", .negativeCurrency = u"1", .shortDate = u"dd/MM/yyyy",
     .longDate = u"dd MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"AM", .pm = u"PM",
     .list = u",", .abbrevLanguage = u"ENG"},
    {.icuName = "de_DE", .decimal = u",", .thousand = u".", .currency = u"\u20AC",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd.MM.yyyy",
     .longDate = u"dddd, d. MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"DEU"},
    {.icuName = "de_AT", .decimal = u",", .thousand = u".", .currency = u"\u20AC",
     .currencyOrder = u"2", .negativeCurrency = u"9", .shortDate = u"dd.MM.yyyy",
     .longDate = u"dddd, d. MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"DEA"},
    {.icuName = "de_CH", .decimal = u".", .thousand = u"'", .currency = u"CHF",
     .currencyOrder = u"2", .negativeCurrency = u"2", .shortDate = u"dd.MM.yyyy",
     .longDate = u"dddd, d. MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"DES"},
    {.icuName = "fr_FR", .decimal = u",", .thousand = u"\u202F", .currency = u"\u20AC",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd/MM/yyyy",
     .longDate = u"dddd d MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"FRA"},
    {.icuName = "fr_CA", .decimal = u",", .thousand = u"\u00A0", .currency = u"$",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"yyyy-MM-dd",
     .longDate = u"d MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"FRC"},
    {.icuName = "es_ES", .decimal = u",", .thousand = u".", .currency = u"\u20AC",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd/MM/yyyy",
     .longDate = u"dddd, d' de 'MMMM' de 'yyyy", .timeFormat = u"H:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"ESN"},
    {.icuName = "it_IT", .decimal = u",", .thousand = u".", .currency = u"\u20AC",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd/MM/yyyy",
     .longDate = u"dddd d MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"ITA"},
    {.icuName = "nl_NL", .decimal = u",", .thousand = u".", .currency = u"\u20AC",
     .currencyOrder = u"2", .negativeCurrency = u"12", .shortDate = u"d-M-yyyy",
     .longDate = u"dddd d MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"NLD"},
    {.icuName = "pt_BR", .decimal = u",", .thousand = u".", .currency = u"R$",
     .currencyOrder = u"2", .negativeCurrency = u"9", .shortDate = u"dd/MM/yyyy",
     .longDate = u"dddd, d' de 'MMMM' de 'yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"PTB"},
    {.icuName = "sv_SE", .decimal = u",", .thousand = u"\u00A0", .currency = u"kr",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"yyyy-MM-dd",
     .longDate = u"'den 'd MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"SVE"},
    {.icuName = "pl_PL", .decimal = u",", .thousand = u"\u00A0", .currency = u"z\u0142",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd.MM.yyyy",
     .longDate = u"d MMMM yyyy", .timeFormat = u"HH:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"PLK"},
    {.icuName = "ru_RU", .decimal = u",", .thousand = u"\u00A0", .currency = u"\u20BD",
     .currencyOrder = u"3", .negativeCurrency = u"8", .shortDate = u"dd.MM.yyyy",
     .longDate = u"d MMMM yyyy '\u0433.'", .timeFormat = u"H:mm:ss", .am = u"", .pm = u"",
     .list = u";", .abbrevLanguage = u"RUS"},
    {.icuName = "ja_JP", .decimal = u".", .thousand = u",", .currency = u"\u00A5",
     .currencyDigits = u"0", .currencyOrder = u"0", .negativeCurrency = u"1",
     .shortDate = u"yyyy/MM/dd", .longDate = u"yyyy'\u5E74'M'\u6708'd'\u65E5'",
     .timeFormat = u"H:mm:ss", .am = u"\u5348\u524D", .pm = u"\u5348\u5F8C", .list = u",",
     .abbrevLanguage = u"JPN"},
    {.icuName = "zh_CN", .decimal = u".", .thousand = u",", .currency = u"\u00A5",
     .currencyOrder = u"0", .negativeCurrency = u"2", .shortDate = u"yyyy/M/d",
     .longDate = u"yyyy'\u5E74'M'\u6708'd'\u65E5'", .timeFormat = u"H:mm:ss",
     .am = u"\u4E0A\u5348", .pm = u"\u4E0B\u5348", .list = u",", .abbrevLanguage = u"CHS"},
    {.icuName = "ko_KR", .decimal = u".", .thousand = u",", .currency = u"\u20A9",
     .currencyDigits = u"0", .currencyOrder = u"0", .negativeCurrency = u"1",
     .shortDate = u"yyyy-MM-dd", .longDate = u"yyyy'\uB144' M'\uC6D4' d'\uC77C' dddd",
     .timeFormat = u"tt h:mm:ss", .am = u"\uC624\uC804", .pm = u"\uC624\uD6C4", .list = u",",
     .abbrevLanguage = u"KOR"},
};
// clang-format on

struct CallingCode {
  // Two letters and the terminating zero that the string literals of the table bring along. The
  // readers below use just the first two characters.
  char region[3];
  short code;
};

// Sorted by region. Canada answers 2, as Windows has it.
// clang-format off
constexpr CallingCode kCallingCodes[] = {
    {"AE", 971}, {"AF", 93},  {"AL", 355}, {"AM", 374}, {"AR", 54},  {"AT", 43},  {"AU", 61},
    {"AZ", 994}, {"BA", 387}, {"BD", 880}, {"BE", 32},  {"BG", 359}, {"BH", 973}, {"BN", 673},
    {"BO", 591}, {"BR", 55},  {"BT", 975}, {"BY", 375}, {"BZ", 501}, {"CA", 2},   {"CD", 243}, {"CH", 41},
    {"CI", 225}, {"CL", 56},  {"CM", 237}, {"CN", 86},  {"CO", 57},  {"CR", 506}, {"CZ", 420},
    {"DE", 49},  {"DK", 45},  {"DO", 1},   {"DZ", 213}, {"EC", 593}, {"EE", 372}, {"EG", 20},
    {"ES", 34},  {"ET", 251}, {"FI", 358}, {"FO", 298}, {"FR", 33},  {"GB", 44},  {"GE", 995},
    {"GL", 299}, {"GR", 30},  {"GT", 502}, {"HK", 852}, {"HN", 504}, {"HR", 385}, {"HT", 509},
    {"HU", 36},  {"ID", 62},  {"IE", 353}, {"IL", 972}, {"IN", 91},  {"IQ", 964}, {"IR", 98},
    {"IS", 354}, {"IT", 39},  {"JM", 1},   {"JO", 962}, {"JP", 81},  {"KE", 254}, {"KG", 996},
    {"KH", 855}, {"KR", 82},  {"KW", 965}, {"KZ", 7},   {"LA", 856}, {"LB", 961}, {"LI", 423},
    {"LK", 94},  {"LT", 370}, {"LU", 352}, {"LV", 371}, {"LY", 218}, {"MA", 212}, {"MC", 377},
    {"MD", 373}, {"ME", 382}, {"MK", 389}, {"ML", 223}, {"MM", 95},  {"MN", 976}, {"MO", 853},
    {"MT", 356}, {"MX", 52},  {"MY", 60},  {"NG", 234}, {"NI", 505}, {"NL", 31},  {"NO", 47},
    {"NP", 977}, {"NZ", 64},  {"OM", 968}, {"PA", 507}, {"PE", 51},  {"PH", 63},  {"PK", 92},
    {"PL", 48},  {"PR", 1},   {"PT", 351}, {"PY", 595}, {"QA", 974}, {"RE", 262}, {"RO", 40},
    {"RS", 381}, {"RU", 7},   {"RW", 250}, {"SA", 966}, {"SE", 46},  {"SG", 65},  {"SI", 386},
    {"SK", 421}, {"SN", 221}, {"SO", 252}, {"SV", 503}, {"SY", 963}, {"TH", 66},  {"TJ", 992},
    {"TM", 993}, {"TN", 216}, {"TR", 90},  {"TT", 1},   {"TW", 886}, {"UA", 380}, {"US", 1},
    {"UY", 598}, {"UZ", 998}, {"VE", 58},  {"VN", 84},  {"YE", 967}, {"ZA", 27},  {"ZW", 263},
};
// clang-format on

constexpr bool CallingCodesSorted() {
  // Checks neighbours as SortedByLcid does, here for the binary search in CountryCallingCode.
  for (std::size_t i = 1; i < std::size(kCallingCodes); ++i) {
    const char* a = kCallingCodes[i - 1].region;
    const char* b = kCallingCodes[i].region;
    // Compares letter by letter, as the string_view comparison of the search does for these
    // capital letters. "AZ" before "BA" passes on the first letter alone; "CA" before "CD" needs
    // the second one; the same region twice fails because of the >=.
    if (a[0] > b[0] || (a[0] == b[0] && a[1] >= b[1])) return false;
  }
  return true;
}
// A region inserted out of order stops the build here, instead of making CountryCallingCode answer
// 0 for a region that is in the table.
static_assert(CallingCodesSorted(), "the calling codes must be sorted by region");

// One rule of the code page table. Rows may overlap, as "zh_CN" and "zh" do, and may stand in any
// order, because CodePagesOfLocale picks the longest match and not the first. Two rows with the
// same text would leave the later one without effect.
struct LanguageCodePages {
  // Written as in ICU names, with '_' and in their letter case, since HasLocalePrefix compares the
  // characters exactly.
  const char* language;  // a language, or a language with script or region ("sr_Cyrl")
  // The OEM page comes first, then the ANSI page: {437, 1252} means OEM 437 and ANSI 1252.
  CodePages pages;
};

// Matched by the longest prefix of the ICU locale name; languages not listed are
// Western European (850, 1252) when written in Latin script by Windows' tables.
// clang-format off
constexpr LanguageCodePages kCodePages[] = {
    {"en_US", {437, 1252}}, {"fil", {437, 1252}}, {"sw", {437, 1252}}, {"ha", {437, 1252}},
    {"yo", {437, 1252}},    {"ig", {437, 1252}},  {"rw", {437, 1252}},
    {"cs", {852, 1250}},    {"hu", {852, 1250}},  {"pl", {852, 1250}}, {"ro", {852, 1250}},
    {"hr", {852, 1250}},    {"sk", {852, 1250}},  {"sq", {852, 1250}}, {"sl", {852, 1250}},
    {"bs_Latn", {852, 1250}}, {"sr_Latn", {852, 1250}},
    {"bs_Cyrl", {855, 1251}}, {"sr_Cyrl", {855, 1251}},
    {"bg", {866, 1251}},    {"ru", {866, 1251}},  {"uk", {866, 1251}}, {"be", {866, 1251}},
    {"mk", {866, 1251}},    {"kk", {866, 1251}},  {"ky", {866, 1251}}, {"tt", {866, 1251}},
    {"mn", {866, 1251}},    {"uz_Cyrl", {866, 1251}}, {"tg", {866, 1251}}, {"sah", {866, 1251}},
    {"az_Cyrl", {866, 1251}},
    {"el", {737, 1253}},    {"tr", {857, 1254}},  {"az_Latn", {857, 1254}}, {"uz_Latn", {857, 1254}},
    {"he", {862, 1255}},
    {"ar", {720, 1256}},    {"fa", {720, 1256}},  {"ur", {720, 1256}}, {"ps", {720, 1256}},
    {"ug", {720, 1256}},    {"ckb", {720, 1256}}, {"sd", {720, 1256}}, {"pa_Arab", {720, 1256}},
    {"et", {775, 1257}},    {"lv", {775, 1257}},  {"lt", {775, 1257}},
    {"vi", {1258, 1258}},   {"th", {874, 874}},   {"ja", {932, 932}},  {"ko", {949, 949}},
    {"zh_CN", {936, 936}},  {"zh_SG", {936, 936}}, {"zh", {950, 950}},
    // Scripts that no ANSI code page covers.
    {"hi", {1, 0}},  {"bn", {1, 0}},  {"pa", {1, 0}}, {"gu", {1, 0}},  {"or", {1, 0}},
    {"ta", {1, 0}},  {"te", {1, 0}},  {"kn", {1, 0}}, {"ml", {1, 0}},  {"as", {1, 0}},
    {"mr", {1, 0}},  {"sa", {1, 0}},  {"kok", {1, 0}}, {"hy", {1, 0}}, {"ka", {1, 0}},
    {"am", {1, 0}},  {"ti", {1, 0}},  {"km", {1, 0}}, {"lo", {1, 0}},  {"my", {1, 0}},
    {"si", {1, 0}},  {"ne", {1, 0}},  {"bo", {1, 0}}, {"ii", {1, 0}},  {"dz", {1, 0}},
    {"zgh", {1, 0}},
};
// clang-format on

// True when `name` is `prefix` or starts with `prefix` followed by '_'.
bool HasLocalePrefix(std::string_view name, std::string_view prefix) {
  // The character after the prefix has to be '_' so that a language code does not match a longer
  // one: "arn_CL" begins with "ar" but goes on with 'n', so it does not receive the Arabic pages.
  // The size test stands before the index because a name equal to the prefix has no character at
  // that position. A name shorter than the prefix already fails the first comparison, as substr
  // cuts at the end of the name.
  return name.substr(0, prefix.size()) == prefix && (name.size() == prefix.size() || name[prefix.size()] == '_');
}

}  // namespace

// A view of the static table, valid for the whole run of the program and not to be freed. It
// begins with the invariant locale 0x007F, which is not filtered here, so a caller that lists
// installed locales has to leave it out itself.
std::span<const LocaleEntry> Locales() { return kLocales; }

// Looks for exactly this LCID and resolves nothing. Placeholders such as LOCALE_USER_DEFAULT
// (0x0400) have no row and give null, and so does an identifier with sort bits: 0x00010407 is
// larger than every LCID here and is not taken for 0x0407. The result points into the static
// table.
const LocaleEntry* FindLocale(LCID lcid) {
  const auto* end = std::end(kLocales);
  // Finds the first row whose LCID is not below the wanted one. That is the row itself if it
  // exists, otherwise the place where it would stand: 0x0400 leads to 0x0401.
  const auto* it =
      std::lower_bound(std::begin(kLocales), end, lcid, [](const LocaleEntry& e, LCID id) { return e.lcid < id; });
  // The test against the end comes first, as an LCID above the last row (0x580A) leaves nothing to
  // dereference. The comparison after it turns a mere neighbour, such as 0x0401 for 0x0400, into
  // null.
  return (it != end && it->lcid == lcid) ? it : nullptr;
}

// Walks the whole table, because the rows are ordered by LCID and not by tag. The search is in the
// tag column, not the ICU names: "uz_Latn_UZ" is found because it folds to the tag uz-Latn-UZ, but
// "fa_AF" is not, since the tag of that row is prs-AF.
const LocaleEntry* FindLocaleByTag(std::string_view tag) {
  // The invariant locale has an empty tag, so without this line an empty argument would match it
  // and come back as a found locale.
  if (tag.empty()) return nullptr;
  for (const LocaleEntry& e : kLocales)
    if (SameTag(e.tag, tag)) return &e;
  // No nearest match is tried: a tag without a region, such as "de", ends here, and
  // FindDefaultForLanguage is the function for it.
  return nullptr;
}

// Takes the language part alone. A tag with a region or script matches nothing, because each row's
// tag is cut at its first '-' before the comparison: "de" matches de-DE and de-CH, while "de-DE"
// matches neither.
const LocaleEntry* FindDefaultForLanguage(std::string_view language) {
  // As in FindLocaleByTag, the empty tag of the invariant row would otherwise equal an empty
  // language.
  if (language.empty()) return nullptr;
  // The fallback for languages that have no row with sublanguage 1; it is returned only after the
  // whole table has been walked.
  const LocaleEntry* first = nullptr;
  for (const LocaleEntry& e : kLocales) {
    std::string_view tag = e.tag;
    // For a tag without '-', find gives npos and substr then keeps the whole tag, so the invariant
    // row needs no case of its own. SameTag makes the comparison ignore case, so "DE" works too.
    if (!SameTag(tag.substr(0, tag.find('-')), language)) continue;
    // An LCID holds the primary language in its low ten bits and the sublanguage above them.
    // 0x0407 >> 10 is 1, so "de" gives de-DE, while 0x0807 >> 10 is 2 (de-CH). The shift gives the
    // bare sublanguage because the table's LCIDs have no sort bits above it.
    if ((e.lcid >> 10) == 1) return &e;  // the default sublanguage
    // Kept from the first match on and not overwritten, which makes it the row with the lowest
    // LCID. For "bs" the rows are 0x141A (sublanguage 5) and 0x201A (sublanguage 8); neither is 1,
    // so bs-Latn-BA is the answer.
    if (!first) first = &e;
  }
  // Still null when no tag has this language.
  return first;
}

// Compares the text exactly: the name must have the ICU form, so "de_DE" is found but "de-DE" and
// "de_de" are not. Locales that share an ICU name share the row too: es-ES_tradnl (0x040A) and
// es-ES (0x0C0A) both arrive here as "es_ES".
const WindowsValues* FindWindowsValues(std::string_view icuName) {
  for (const WindowsValues& v : kWindowsValues)
    if (icuName == v.icuName) return &v;
  // The usual result for a locale without a row; the caller then has ICU's data for every value.
  // The defaults in WindowsValues, such as the grouping "3;0", apply to listed locales only.
  return nullptr;
}

// Null and an empty text mean different things. For de_DE the AM text is u"", which is the answer
// "no marker", whereas null sends the caller on to ICU; a test for emptiness instead of null would
// bring ICU's marker back. Numeric settings are texts as well, "2" and not 2. The pointers lead to
// string literals and stay valid.
const char16_t* WindowsValue(const WindowsValues& v, LCTYPE type) {
  // Compares the bare code. A type that still carries flag bits such as LOCALE_NOUSEROVERRIDE
  // equals no case and ends at the default, so flags have to be removed before the call.
  switch (type) {
    case LOCALE_SDECIMAL: return v.decimal;
    case LOCALE_STHOUSAND: return v.thousand;
    case LOCALE_SGROUPING: return v.grouping;
    case LOCALE_IDIGITS: return v.digits;
    case LOCALE_ILZERO: return v.leadingZero;
    case LOCALE_INEGNUMBER: return v.negativeNumber;
    case LOCALE_SCURRENCY: return v.currency;
    // Money takes the separator of plain numbers unless the row names its own. For de_DE,
    // monDecimal is null, so the answer is the "," of `decimal`. If both are null the result is
    // null and ICU decides.
    case LOCALE_SMONDECIMALSEP: return v.monDecimal ? v.monDecimal : v.decimal;
    // The same fallback for the thousands separator: de_CH sets only `thousand`, so its amounts
    // are grouped with "'" too. The grouping sizes below have no such link; a row that changes
    // `grouping` has to set monGrouping as well if money should follow.
    case LOCALE_SMONTHOUSANDSEP: return v.monThousand ? v.monThousand : v.thousand;
    case LOCALE_SMONGROUPING: return v.monGrouping;
    // Defaults to "2"; the rows of ja_JP and ko_KR set "0", as their amounts are written without
    // decimals.
    case LOCALE_ICURRDIGITS: return v.currencyDigits;
    case LOCALE_ICURRENCY: return v.currencyOrder;
    case LOCALE_INEGCURR: return v.negativeCurrency;
    case LOCALE_SSHORTDATE: return v.shortDate;
    case LOCALE_SLONGDATE: return v.longDate;
    case LOCALE_STIMEFORMAT: return v.timeFormat;
    case LOCALE_S1159: return v.am;
    case LOCALE_S2359: return v.pm;
    case LOCALE_SLIST: return v.list;
    // The default "0" stands for the metric system; the en_US row sets "1" for the U.S. system.
    case LOCALE_IMEASURE: return v.measure;
    case LOCALE_SABBREVLANGNAME: return v.abbrevLanguage;
    // A code without a field here is no error: null says the same as an unset field, and the
    // caller goes on to ICU's data.
    default: return nullptr;
  }
}

// Expects the region in capitals, since the search compares exactly. "us" sorts after "ZW", runs
// to the end of the table and gives 0, the same answer as for an unknown region.
int CountryCallingCode(std::string_view region) {
  // Keeps out the numeric regions that some locales have, such as "029" of en-029 and "419" of
  // es-419, along with an empty region. They have no single country code.
  if (region.size() != 2) return 0;
  const auto* end = std::end(kCallingCodes);
  // The comparison takes a table row on the left and the wanted region on the right, as
  // lower_bound calls it. The explicit length 2 keeps the terminating zero of `region` out of the
  // comparison.
  const auto* it =
      std::lower_bound(std::begin(kCallingCodes), end, region,
                       [](const CallingCode& c, std::string_view r) { return std::string_view(c.region, 2) < r; });
  // The search may stop at a neighbour: "XX" leads to "YE", which is not equal and so gives 0. The
  // end is tested first because a region after "ZW" has no row to read.
  return (it != end && std::string_view(it->region, 2) == region) ? it->code : 0;
}

// Tries every row and keeps the longest one that fits, so a script or region can override its
// language. "pa_Arab_PK" fits both "pa" (2 characters) and "pa_Arab" (7) and gets 720 and 1256,
// not the {1, 0} of "pa".
CodePages CodePagesOfLocale(std::string_view icuName) {
  const LanguageCodePages* best = nullptr;
  // Zero lets the first fitting row win, as every language text in the table is longer than that.
  std::size_t bestLength = 0;
  for (const LanguageCodePages& c : kCodePages) {
    std::size_t length = std::strlen(c.language);
    // The strict > makes the result independent of the order of the rows. For "zh_CN" the row
    // "zh_CN" comes first with length 5 and the later "zh" with length 2 is passed over; for
    // "zh_TW" only "zh" fits, which gives 950. The length is tested first because it is cheap and
    // spares the text comparison.
    if (length > bestLength && HasLocalePrefix(icuName, c.language)) {
      best = &c;
      bestLength = length;
    }
  }
  // Names that fit no row, an empty one included, get the Western European pair: "en_GB" does not
  // fit "en_US" and so has 850 and 1252, while "en_US_POSIX" does fit it and has 437 and 1252. A
  // language without code pages therefore needs its own {1, 0} row; leaving it out does not mean
  // "none".
  return best ? best->pages : CodePages{850, 1252};
}

}  // namespace platform::locale_data
