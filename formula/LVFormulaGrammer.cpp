#include "formula/LVFormulaGrammer.h"

// g++ 12 reports uses after free inside the parser library's reference counting when it
// inlines a whole parse (a known false positive of that release).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

#include <algorithm>
#include <boost/spirit/include/classic_chset.hpp>
#include <boost/spirit/include/classic_core.hpp>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/TextKeyedMap.h"
#include "groundwork/NumberUtil.h"

namespace sc = boost::spirit::classic;

namespace {

using Iter = const char16_t*;

thread_local IFormulaSemAct* g_pSemActReceiver = nullptr;

// ---------------------------------------------------------------------------------------
// Number text. The grammar has already checked the lexeme, so only the conversion is
// left, in the raw format that stored numbers use too. A magnitude beyond the range of a
// double becomes infinity (the evaluation reports it as an overflow), one below it zero.

double OutOfRange(std::u16string_view digits) {
  // The decimal position of the first significant digit, with the exponent, decides.
  long integerDigits = 0;    // significant digits before the point
  long zerosAfterPoint = 0;  // zeros between the point and the first significant digit
  bool seenPoint = false, seenSignificant = false;
  std::size_t i = 0;
  for (; i < digits.size() && digits[i] != u'e' && digits[i] != u'E'; ++i) {
    const char16_t c = digits[i];
    if (c == u'.') {
      seenPoint = true;
    } else if (!seenPoint) {
      if (c != u'0' || seenSignificant) {
        seenSignificant = true;
        ++integerDigits;
      }
    } else if (!seenSignificant) {
      if (c == u'0') {
        ++zerosAfterPoint;
      } else {
        seenSignificant = true;
      }
    }
  }
  if (!seenSignificant) return 0.0;
  long exponent = 0;
  if (i < digits.size()) {
    bool negative = false;
    std::size_t j = i + 1;
    if (j < digits.size() && (digits[j] == u'+' || digits[j] == u'-')) negative = digits[j++] == u'-';
    for (; j < digits.size(); ++j) exponent = std::min(exponent * 10 + (digits[j] - u'0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  const long magnitude = integerDigits > 0 ? integerDigits : -zerosAfterPoint;
  return exponent + magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double ConvertNumber(Iter first, Iter last) {
  bool negative = false;
  if (first != last && (*first == u'+' || *first == u'-')) {
    negative = *first == u'-';
    ++first;
  }
  const std::u16string digits(first, last);
  double value = 0.0;
  if (!groundwork::StrToDouble(digits.c_str(), &value, groundwork::eRawFormat)) value = OutOfRange(digits);
  return negative ? -value : value;
}

// ---------------------------------------------------------------------------------------
// Semantic actions: plain functors that read the current receiver when they fire.

using NameOp = void (IFormulaSemAct::*)(const char16_t*);

struct FireText {
  NameOp op;
  void operator()(Iter first, Iter last) const {
    if (IFormulaSemAct* receiver = g_pSemActReceiver) {
      const std::u16string text(first, last);
      (receiver->*op)(text.c_str());
    }
  }
};

// Fires with the characters between the enclosing delimiters (brackets, quotes).
struct FireEnclosed {
  NameOp op;
  void operator()(Iter first, Iter last) const { FireText{op}(first + 1, last - 1); }
};

struct FireConstant {
  void operator()(Iter first, Iter last) const {
    if (IFormulaSemAct* receiver = g_pSemActReceiver) receiver->OnConstant(ConvertNumber(first, last));
  }
};

using PlainOp = void (IFormulaSemAct::*)();

struct FirePlain {
  PlainOp op;
  void operator()(char16_t) const {
    if (IFormulaSemAct* receiver = g_pSemActReceiver) (receiver->*op)();
  }
};

// ---------------------------------------------------------------------------------------
// Nesting bound: every call or group passes through this guard, which refuses to go
// deeper than kMaxFormulaNesting and remembers that it did.

struct NestingState {
  int depth = 0;
  bool tooDeep = false;
};

template <typename SubjectT>
struct nesting_guard : sc::unary<SubjectT, sc::parser<nesting_guard<SubjectT>>> {
  using self_t = nesting_guard<SubjectT>;
  using base_t = sc::unary<SubjectT, sc::parser<self_t>>;

  template <typename ScannerT>
  struct result {
    using type = typename sc::parser_result<SubjectT, ScannerT>::type;
  };

  nesting_guard(SubjectT const& subject, NestingState* state) : base_t(subject), m_state(state) {}

  template <typename ScannerT>
  typename sc::parser_result<self_t, ScannerT>::type parse(ScannerT const& scan) const {
    if (m_state->depth >= kMaxFormulaNesting) {
      m_state->tooDeep = true;
      return scan.no_match();
    }
    ++m_state->depth;
    auto hit = this->subject().parse(scan);
    --m_state->depth;
    return hit;
  }

  NestingState* m_state;
};

template <typename SubjectT>
nesting_guard<SubjectT> Nested(SubjectT const& subject, NestingState* state) {
  return nesting_guard<SubjectT>(subject, state);
}

// ---------------------------------------------------------------------------------------
// Character classes, compared as unsigned 16-bit code units.

struct CharClasses {
  sc::chset<char16_t> letter, digit, nameChar, bracketChar, outputBracketChar, doubleQuoted, singleQuoted,
      exponentLetter, sign, blank;

  CharClasses() {
    auto add = [](sc::chset<char16_t>& set, char16_t from, char16_t to) { set.set(sc::range<char16_t>(from, to)); };
    auto drop = [](sc::chset<char16_t>& set, char16_t c) { set.clear(sc::range<char16_t>(c, c)); };
    add(letter, u'A', u'Z');
    add(letter, u'a', u'z');
    add(letter, char16_t(0x0080), char16_t(0xFFFF));
    add(digit, u'0', u'9');
    nameChar = letter | digit;
    add(nameChar, u'_', u'_');
    add(bracketChar, char16_t(0x0020), char16_t(0xFFFF));
    drop(bracketChar, u'[');
    drop(bracketChar, u']');
    outputBracketChar = bracketChar;
    drop(outputBracketChar, u'=');
    add(doubleQuoted, char16_t(0x0020), char16_t(0xFFFF));
    drop(doubleQuoted, u'"');
    add(singleQuoted, char16_t(0x0020), char16_t(0xFFFF));
    drop(singleQuoted, u'\'');
    add(exponentLetter, u'e', u'e');
    add(exponentLetter, u'E', u'E');
    add(sign, u'+', u'+');
    add(sign, u'-', u'-');
    for (char16_t c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r'}) add(blank, c, c);
  }
};

const CharClasses& Chars() {
  static const CharClasses chars;
  return chars;
}

struct FormulaGrammar : sc::grammar<FormulaGrammar> {
  explicit FormulaGrammar(NestingState* state) : m_state(state) {}
  NestingState* m_state;

  template <typename ScannerT>
  struct definition {
    sc::rule<ScannerT> formulaText, expression, operand, functionCall, argumentList, number, variable, outputVariable,
        stringLiteral, infixOperator, functionName;

    explicit definition(FormulaGrammar const& self) {
      const CharClasses& c = Chars();
      using sc::ch_p;
      using sc::lexeme_d;
      using sc::str_p;

      formulaText = !(outputVariable >> ch_p(u'=')) >> expression;

      expression = operand >> *(infixOperator >> operand);

      operand = functionCall | number | variable | stringLiteral;

      // Letters, and underscores after the first letter, so that ARRAY_RAND can be called;
      // no digits. An operand that starts with no letter reports an empty name.
      functionName = lexeme_d[(!(c.letter >> *(c.letter | ch_p(u'_'))))[FireText{&IFormulaSemAct::OnFunction}]];

      functionCall = functionName >> ch_p(u'(')[FirePlain{&IFormulaSemAct::OnParenBegin}] >>
                     Nested(!argumentList, self.m_state) >> ch_p(u')')[FirePlain{&IFormulaSemAct::OnParenEnd}];

      argumentList = expression >> *(ch_p(u',')[FirePlain{&IFormulaSemAct::OnComma}] >> expression);

      // A sign belongs to the number only when written directly in front of it; an
      // exponent letter must be followed by digits, or the whole number fails.
      number = lexeme_d[(!c.sign >> ((+c.digit >> !(ch_p(u'.') >> *c.digit)) | (ch_p(u'.') >> +c.digit)) >>
                         ((c.exponentLetter >> !c.sign >> +c.digit) | ~sc::eps_p(c.exponentLetter)))[FireConstant{}]];

      variable = lexeme_d[(c.letter >> *c.nameChar)[FireText{&IFormulaSemAct::OnVariable}] |
                          (ch_p(u'[') >> +c.bracketChar >> ch_p(u']'))[FireEnclosed{&IFormulaSemAct::OnVariable}]];

      // The name fires as soon as it has been read, before "]" or "=" is looked for.
      outputVariable =
          lexeme_d[(c.letter >> *c.nameChar)[FireText{&IFormulaSemAct::OnOutputVariable}] |
                   (ch_p(u'[') >> (+c.outputBracketChar)[FireText{&IFormulaSemAct::OnOutputVariable}] >> ch_p(u']'))];

      stringLiteral =
          lexeme_d[(ch_p(u'"') >> +c.doubleQuoted >> ch_p(u'"'))[FireEnclosed{&IFormulaSemAct::OnStringLiteral}] |
                   (ch_p(u'\'') >> +c.singleQuoted >> ch_p(u'\''))[FireEnclosed{&IFormulaSemAct::OnStringLiteral}]];

      const FireText calc{&IFormulaSemAct::OnCalcOp};
      const FireText logical{&IFormulaSemAct::OnLogicalOp};
      infixOperator = lexeme_d[str_p(u"+")[calc] | str_p(u"-")[calc] | str_p(u"**")[calc] | str_p(u"*")[calc] |
                               str_p(u"/")[calc] | str_p(u"^")[calc] | str_p(u"=")[logical] | str_p(u"<>")[logical] |
                               str_p(u">=")[logical] | str_p(u"<=")[logical] | str_p(u">")[logical] |
                               str_p(u"<")[logical] | str_p(u"&")[logical] | str_p(u"|")[logical]];
    }

    sc::rule<ScannerT> const& start() const { return formulaText; }
  };
};

}  // namespace

// ---------------------------------------------------------------------------------------

void SetSemActReceiver(IFormulaSemAct* receiver) { g_pSemActReceiver = receiver; }
IFormulaSemAct* GetSemActReceiver() { return g_pSemActReceiver; }

struct CLVFormulaGrammer::Rules {
  NestingState state;
  FormulaGrammar grammar{&state};
};

namespace {
// The rules do not depend on the object that parses, so every grammar object of a thread
// shares one set, built at the thread's first parse.
CLVFormulaGrammer::Rules* SharedRules() {
  thread_local CLVFormulaGrammer::Rules rules;
  return &rules;
}
}  // namespace

CLVFormulaGrammer::CLVFormulaGrammer() { g_pSemActReceiver = nullptr; }
CLVFormulaGrammer::~CLVFormulaGrammer() = default;

CLVFormulaGrammer::ParseResult CLVFormulaGrammer::Parse(const char16_t* text) const {
  ParseResult result;
  if (text == nullptr) return result;
  std::size_t length = 0;
  while (text[length] != 0) {
    if (++length > kMaxFormulaLength) return result;
  }
  if (!m_pRules) m_pRules = SharedRules();
  m_pRules->state = NestingState{};
  const sc::parse_info<Iter> info = sc::parse(text, text + length, m_pRules->grammar, Chars().blank);
  if (m_pRules->state.tooDeep) return result;
  // White space after the last token is skipped too.
  Iter stop = info.stop;
  while (stop != text + length && Chars().blank.test(*stop)) ++stop;
  result.hit = info.hit;
  result.full = info.hit && stop == text + length;
  result.length = info.hit ? static_cast<std::size_t>(info.length) : 0;
  return result;
}

// ---------------------------------------------------------------------------------------
// Replay of earlier parses. The actions that a parse delivers depend on the text alone,
// so the first parse of a text records them, and later parses of the same text deliver
// the recording to their receiver instead of running the grammar again.

namespace {

class CActionTape : public IFormulaSemAct {
 public:
  explicit CActionTape(IFormulaSemAct* forward) : m_forward(forward) {}

  void OnFunction(const char16_t* name) override { Text(kFunction, name); }
  void OnVariable(const char16_t* name) override { Text(kVariable, name); }
  void OnOutputVariable(const char16_t* name) override { Text(kOutput, name); }
  void OnStringLiteral(const char16_t* text) override { Text(kString, text); }
  void OnConstant(double value) override {
    m_actions.push_back({kConstant, 0, value});
    if (m_forward) m_forward->OnConstant(value);
  }
  void OnCalcOp(const char16_t* op) override { Text(kCalcOp, op); }
  void OnParenBegin() override { Plain(kParenBegin, &IFormulaSemAct::OnParenBegin); }
  void OnParenEnd() override { Plain(kParenEnd, &IFormulaSemAct::OnParenEnd); }
  void OnComma() override { Plain(kComma, &IFormulaSemAct::OnComma); }
  void OnLogicalOp(const char16_t* op) override { Text(kLogicalOp, op); }

  void Replay(IFormulaSemAct* receiver) const {
    if (!receiver) return;
    for (const Action& action : m_actions) {
      const char16_t* text = m_texts.data() + action.textOffset;
      switch (action.kind) {
        case kFunction: receiver->OnFunction(text); break;
        case kVariable: receiver->OnVariable(text); break;
        case kOutput: receiver->OnOutputVariable(text); break;
        case kString: receiver->OnStringLiteral(text); break;
        case kConstant: receiver->OnConstant(action.value); break;
        case kCalcOp: receiver->OnCalcOp(text); break;
        case kParenBegin: receiver->OnParenBegin(); break;
        case kParenEnd: receiver->OnParenEnd(); break;
        case kComma: receiver->OnComma(); break;
        case kLogicalOp: receiver->OnLogicalOp(text); break;
      }
    }
  }

  void StopForwarding() { m_forward = nullptr; }
  std::size_t Bytes() const { return m_actions.size() * sizeof(Action) + m_texts.size() * sizeof(char16_t); }
  bool m_full = false;

 private:
  enum Kind : uint8_t {
    // clang-format off
    kFunction, kVariable, kOutput, kString, kConstant, kCalcOp, kParenBegin, kParenEnd, kComma, kLogicalOp
    // clang-format on
  };
  struct Action {
    Kind kind;
    uint32_t textOffset;
    double value;
  };

  void Text(Kind kind, const char16_t* text) {
    m_actions.push_back({kind, static_cast<uint32_t>(m_texts.size()), 0.0});
    m_texts.append(text);
    m_texts.push_back(u'\0');
    if (!m_forward) return;
    switch (kind) {
      case kFunction: m_forward->OnFunction(text); break;
      case kVariable: m_forward->OnVariable(text); break;
      case kOutput: m_forward->OnOutputVariable(text); break;
      case kString: m_forward->OnStringLiteral(text); break;
      case kCalcOp: m_forward->OnCalcOp(text); break;
      case kLogicalOp: m_forward->OnLogicalOp(text); break;
      default: break;
    }
  }
  void Plain(Kind kind, void (IFormulaSemAct::*op)()) {
    m_actions.push_back({kind, 0, 0.0});
    if (m_forward) (m_forward->*op)();
  }

  IFormulaSemAct* m_forward;
  std::vector<Action> m_actions;
  std::u16string m_texts{u'\0'};  // offset 0 is the empty text
};

// Texts up to this length are remembered; the store is emptied when it holds too many
// recordings or too many bytes.
constexpr std::size_t kReplayTextLimit = 2048;
constexpr std::size_t kReplayEntries = 512;
constexpr std::size_t kReplayBytes = 2 * 1024 * 1024;

using ReplayMap = TextKeyedMap<CActionTape>;

struct ReplayStoreOfThread {
  ReplayMap recordings;
  std::size_t bytes = 0;
};

ReplayStoreOfThread& ReplayStore() {
  thread_local ReplayStoreOfThread store;
  return store;
}

}  // namespace

bool ParseWholeFormula(const char16_t* text, IFormulaSemAct* receiver) {
  if (text == nullptr) return false;
  CLVFormulaGrammer grammar;

  std::u16string_view view(text);
  const bool remember = view.size() <= kReplayTextLimit;
  if (remember) {
    auto& store = ReplayStore().recordings;
    if (auto found = store.find(view); found != store.end()) {
      found->second.Replay(receiver);
      return found->second.m_full;
    }
  }
  if (!remember) {
    SetSemActReceiver(receiver);
    const bool full = grammar.Parse(text).full;
    SetSemActReceiver(nullptr);
    return full;
  }

  CActionTape tape(receiver);
  SetSemActReceiver(&tape);
  tape.m_full = grammar.Parse(text).full;
  SetSemActReceiver(nullptr);  // the receiver is the caller's local object: point nowhere
  tape.StopForwarding();

  const bool full = tape.m_full;
  auto& store = ReplayStore();
  const std::size_t bytes = tape.Bytes() + view.size() * sizeof(char16_t);
  if (store.recordings.size() >= kReplayEntries || store.bytes + bytes > kReplayBytes) {
    store.recordings.clear();
    store.bytes = 0;
  }
  store.bytes += bytes;
  store.recordings.emplace(std::u16string(view), std::move(tape));
  return full;
}
