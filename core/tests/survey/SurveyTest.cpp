/*
 * Checks surveys from their building blocks up to the saved file. Sections, questions and matrix
 * items draw keys from counters in their parents, and the joined keys form the path under which an
 * answer is stored. SaveTo writes the answers held by the questions into a respondent, LoadFrom
 * reads them back, and the survey selects stored answers of all respondents by the end of their
 * path. Many tests start from the Ballot helper, so the keys it draws are built into the expected
 * paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/SurveyDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"

namespace {

using Texts = std::vector<std::u16string>;

// The keys and responses of a respondent's stored answers, in order, as "key=response".
Texts Stored(const CRespondent& respondent) {
  Texts out;
  const CRespondentData& data = *respondent.GetRespondentData();
  // GetAt gives null past the last answer, which ends the loop without asking for a count.
  for (uint32_t i = 0; const CRespondentDatum* d = data.GetAt(i); ++i)
    out.push_back(std::u16string(d->GetKey()) + u"=" + d->GetResponse());
  return out;
}

// A ballot as the ballot document lays it out: one section, one matrix question whose
// items are candidates and whose sub-questions are criteria.
struct Ballot {
  // Parts are built parent first, because a new part draws its key from the parent given to it.
  // This yields section Sec1, matrix Q1, candidates MI1 and MI2, and below the matrix rating Q1
  // and votes Q2. The rating of the first candidate is therefore stored under Sec1\Q1\Q1\MI1;
  // changing the order here changes the paths that the tests spell out.
  Ballot() {
    section = new CSection(&survey);
    survey.GetSections()->Add(section);
    matrix = new CMatrixQuestion(section);
    section->GetQuestions()->Add(matrix);
    for (const char16_t* name : {u"Alpha", u"Beta"}) AddCandidate(name);
    rating = new CChoiceQuestion(matrix);
    for (int i = 1; i <= 5; ++i) {
      auto* choice = new CChoiceItem(rating);
      // Choice keys are the numbers 1 to 5, the same numbers that a stored answer holds.
      choice->SetKey(groundwork::BaseIntToStr(i, 10).c_str());
      rating->GetChoiceItems()->Add(choice);
    }
    matrix->GetQuestions()->Add(rating);
    votes = new CInputQuestion(matrix);
    matrix->GetQuestions()->Add(votes);
  }
  // The new item draws the next number of the matrix, so the third candidate becomes MI3 whatever
  // its name.
  CMatrixItem* AddCandidate(const char16_t* name) {
    auto* item = new CMatrixItem(matrix);
    item->SetCaption(name);
    matrix->GetItems()->Add(item);
    return item;
  }
  CRespondent* AddVoter(const char16_t* name) {
    auto* r = new CRespondent(&survey);
    r->SetName(name);
    survey.GetRespondents()->Add(r);
    return r;
  }
  // Choices are counted from 1 and the list from 0, so choice 3 is entry 2. The number must lie
  // between 1 and 5, as the looked-up entry is used without a check. The candidate is given by
  // key, such as MI2, and not by name.
  void Take(int choice, const char16_t* candidate) {
    rating->GetChoiceItems()
        ->GetAt(static_cast<uint32_t>(choice - 1))
        ->GetResponse(candidate, /*create=*/true)
        ->SetValue(1);
  }
  // Returns the first choice with a value other than 0, counted from 1, or 0 if there is none. It
  // asks without creating, so looking does not add responses that would change a later save or
  // completeness check.
  int Taken(const char16_t* candidate) {
    for (uint32_t i = 0; CChoiceItem* c = rating->GetChoiceItems()->GetAt(i); ++i)
      if (CChoiceResponse* r = c->GetResponse(candidate, /*create=*/false); r && r->GetValue() != 0)
        return static_cast<int>(i + 1);
    return 0;
  }

  // The parts hang in the survey's lists, and the pointers below merely refer to them. Loading a
  // file into the survey replaces those parts, after which the pointers must not be used.
  CSurveyDocument survey;
  CSection* section = nullptr;
  CMatrixQuestion* matrix = nullptr;
  CChoiceQuestion* rating = nullptr;
  CInputQuestion* votes = nullptr;
};

TEST(SurveyKeys, CountersGiveKeysThatAreNeverReused) {
  CSurveyDocument survey;
  // A survey without sections has nothing left to answer and counts as complete.
  EXPECT_TRUE(survey.CheckComplete(u"", nullptr));
  auto* first = new CSection(&survey);
  survey.GetSections()->Add(first);
  // Without a document there is no counter to draw from, so the key stays empty until SetDocument.
  auto* loose = new CSection();
  EXPECT_EQ(std::u16string(loose->GetKey()), u"");
  loose->SetDocument(&survey);
  survey.GetSections()->Add(loose);
  CSurveyDocument other;
  // The first document stays. The second call neither moves the section nor draws a number, so the
  // other survey's next section would still be number 1.
  loose->SetDocument(&other);
  EXPECT_EQ(std::u16string(first->GetKey()), u"Sec1");
  EXPECT_EQ(std::u16string(loose->GetKey()), u"Sec2");
  EXPECT_EQ(loose->GetDocument(), &survey);
  EXPECT_EQ(other.GetNextSectionTag(), 1);

  // Two question counters and one item counter, each growing only.
  first->GetQuestions()->Add(new CQuestion(first));
  // These two take Q1 and Q2, which makes the matrix Q3. Its sub-question starts again at Q1,
  // because a matrix counts its own questions.
  first->GetQuestions()->Add(new CQuestion(first));
  auto* matrix = new CMatrixQuestion(first);
  first->GetQuestions()->Add(matrix);
  EXPECT_EQ(std::u16string(matrix->GetKeyPath()), u"Sec1\\Q3");
  auto* sub = new CChoiceQuestion(matrix);
  matrix->GetQuestions()->Add(sub);
  EXPECT_EQ(std::u16string(sub->GetKeyPath()), u"Sec1\\Q3\\Q1");
  auto* mi1 = new CMatrixItem(matrix);
  auto* mi2 = new CMatrixItem(matrix);
  matrix->GetItems()->Add(mi1);
  matrix->GetItems()->Add(mi2);
  // MI2 is gone, but its number is spent: the next item becomes MI3. Reusing MI2 would attach
  // answers stored for the removed item to a new one.
  matrix->GetItems()->Remove(mi2);
  auto* mi3 = new CMatrixItem();
  EXPECT_EQ(std::u16string(mi3->GetKey()), u"");
  mi3->SetParent(matrix);
  matrix->GetItems()->Add(mi3);
  EXPECT_EQ(std::u16string(mi3->GetKey()), u"MI3");
  EXPECT_EQ(std::u16string(first->GetKeyPath()), u"Sec1");

  // A second parent changes nothing and draws no number.
  CQuestion elsewhere;
  sub->SetParent(&elsewhere);
  EXPECT_EQ(sub->GetParent(), matrix);
  EXPECT_EQ(elsewhere.GetNextQuestionTag(), 1);

  // After a reload every counter goes on where it stood; nothing is renumbered.
  const std::string text = SaveToContentsXml(survey);
  CSurveyDocument back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  ASSERT_EQ(back.GetSections()->GetCount(), 2);
  CSection* s1 = back.GetSections()->GetAt(0);
  EXPECT_EQ(std::u16string(s1->GetKey()), u"Sec1");
  EXPECT_EQ(s1->GetDocument(), &back);
  auto* m = dynamic_cast<CMatrixQuestion*>(s1->GetQuestions()->GetAt(2));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetParent(), s1);
  EXPECT_EQ(std::u16string(m->GetQuestions()->GetAt(0)->GetKeyPath()), u"Sec1\\Q3\\Q1");
  EXPECT_EQ(m->GetPersistID(), matrix->GetPersistID());
  // The matrix question and its base part must report one and the same identity after a load.
  EXPECT_EQ(static_cast<CQuestion*>(m)->GetPersistID(), matrix->GetPersistID());
  // The counters hold the next number to give. Two sections leave 3, three questions leave 4, one
  // sub-question leaves 2, and three items drawn leave 4 although just two remain.
  EXPECT_EQ(back.GetNextSectionTag(), 3);
  EXPECT_EQ(s1->GetNextQuestionTag(), 4);
  EXPECT_EQ(m->GetNextQuestionTag(), 2);
  EXPECT_EQ(m->GetNextItemTag(), 4);
  ASSERT_EQ(m->GetItems()->GetCount(), 2);
  EXPECT_EQ(std::u16string(m->GetItems()->GetAt(1)->GetKey()), u"MI3");

  // An item loaded with its key keeps it when it gets a parent later.
  CMatrixItem loaded;
  // The key comes from the file, so the later parent leaves it alone and its own counter stays at
  // 1.
  ASSERT_TRUE(LoadFromContentsXml(loaded, SaveToContentsXml(*mi3)));
  CMatrixQuestion fresh;
  loaded.SetParent(&fresh);
  EXPECT_EQ(std::u16string(loaded.GetKey()), u"MI3");
  EXPECT_EQ(fresh.GetNextItemTag(), 1);
}

TEST(SurveyKeys, ALoopOfParentsEndsTheKeyPath) {
  // Parents that point round in a circle, as only a damaged file has them.
  auto* a = new CQuestion();
  auto* b = new CQuestion(a);
  // a takes its key from b's counter and b took its key from a's, so both are called Q1.
  a->SetParent(b);
  ASSERT_EQ(a->GetParent(), b);
  // The path climbs from a to b, meets a again and stops there. Without that stop the climb would
  // never end.
  EXPECT_EQ(std::u16string(a->GetKeyPath()), u"Q1\\Q1");
  CQuestion c(a);
  // c is the second child of a and so Q2. The path reads from the top down: b, a, c.
  EXPECT_EQ(std::u16string(c.GetKeyPath()), u"Q1\\Q1\\Q2");
  // Neither question was put into a list, so the test has to delete them itself.
  delete b;
  delete a;
}

TEST(SurveyKeys, SettersNotifyWithoutDataOnlyOnChange) {
  CQuestion q;
  CNotifyRecorder<CQuestion> seen;
  q.Attach(&seen);
  CRuntimeManager::Instance().SetDirty(false);
  // A new caption is empty, and null counts as empty too, so neither call is a change.
  q.SetCaption(nullptr);
  q.SetCaption(u"");
  EXPECT_TRUE(seen.notices.empty());
  EXPECT_FALSE(q.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  q.SetCaption(u"Cost");
  ASSERT_EQ(seen.notices.size(), 1u);
  EXPECT_EQ(seen.notices[0].kind, kNotifyChanged);
  EXPECT_EQ(seen.notices[0].data, 0);
  EXPECT_TRUE(q.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_FALSE(q.CheckComplete(u"", nullptr));
  CChoiceQuestion choice;
  choice.SetWeight(2);
  // A choice question keeps a dirty flag of its own beside the one of its question part. A weight
  // change has to reach both.
  EXPECT_TRUE(static_cast<CPersist<CChoiceQuestion>&>(choice).IsDirty());
  EXPECT_TRUE(static_cast<CQuestion&>(choice).IsDirty());

  CRespondent r;
  CNotifyRecorder<CRespondent> voter;
  r.Attach(&voter);
  r.SetName(nullptr);
  r.SetFinished(true);
  r.SetFinished(true);
  // The null name changes nothing and the second SetFinished repeats the first, which leaves one
  // notice.
  ASSERT_EQ(voter.notices.size(), 1u);
  EXPECT_EQ(voter.notices[0].data, 0);
  EXPECT_TRUE(r.GetFinished());
  EXPECT_TRUE(static_cast<CPersist<CRespondent>&>(r).IsDirty());
  q.Detach(&seen);
  r.Detach(&voter);
}

TEST(SurveyWalk, SavesChoicesInKeyOrderThenTheWeightAndLoadsThemBack) {
  Ballot b;
  // A tenth candidate makes the code-unit order visible: MI10 before MI2.
  for (int i = 3; i <= 10; ++i) b.AddCandidate(u"c");
  b.Take(3, u"MI2");
  b.Take(5, u"MI10");
  b.Take(2, u"MI1");
  b.rating->SetWeight(-2);
  b.votes->GetResponse(u"MI2", /*create=*/true)->SetValue(u"4");
  b.votes->GetResponse(u"MI1", /*create=*/true);
  CRespondent* voter = b.AddVoter(u"Ann");
  b.survey.SaveTo(voter);
  // The choices write one after the other, 2, 3 and 5, although they were taken as 3, 5 and 2. The
  // weight follows under a key of its own, then the next question. The votes entry for MI1 was
  // created but never filled, and is stored with an empty text.
  EXPECT_EQ(Stored(*voter), (Texts{u"Sec1\\Q1\\Q1\\MI1=2", u"Sec1\\Q1\\Q1\\MI2=3", u"Sec1\\Q1\\Q1\\MI10=5",
                                   u"Sec1\\Q1\\Q1\\_WEIGHT=-2", u"Sec1\\Q1\\Q2\\MI1=", u"Sec1\\Q1\\Q2\\MI2=4"}));

  b.survey.ClearResponses();
  EXPECT_EQ(b.Taken(u"MI2"), 0);
  EXPECT_EQ(b.rating->GetWeight(), 0);
  // Clearing removes the response itself and does not just empty its text.
  EXPECT_EQ(b.votes->GetResponse(u"MI2", false), nullptr);
  b.survey.LoadFrom(voter);
  EXPECT_EQ(b.Taken(u"MI1"), 2);
  EXPECT_EQ(b.Taken(u"MI2"), 3);
  EXPECT_EQ(b.Taken(u"MI10"), 5);
  EXPECT_EQ(b.rating->GetWeight(), -2);
  EXPECT_EQ(std::u16string(b.votes->GetResponse(u"MI2", false)->GetValue()), u"4");
  // An answer stored as empty comes back as an existing response with an empty text, unlike one
  // that was never given.
  EXPECT_EQ(std::u16string(b.votes->GetResponse(u"MI1", false)->GetValue()), u"");

  // Saving twice without emptying appends; GetResponse sees the first.
  b.survey.SaveTo(voter);
  // Six answers from the first save and six from the second.
  EXPECT_EQ(voter->GetRespondentData()->GetCount(), 12);
  EXPECT_EQ(std::u16string(voter->GetResponse(u"Sec1\\Q1\\Q2\\MI2")), u"4");
  // The lookup wants the whole key in the exact letter case; the start of a path finds nothing.
  EXPECT_EQ(std::u16string(voter->GetResponse(u"sec1\\Q1\\Q2\\MI2")), u"");
  EXPECT_EQ(std::u16string(voter->GetResponse(u"Sec1\\Q1\\Q2")), u"");
  // Both walks accept a null respondent.
  b.survey.SaveTo(nullptr);
  b.survey.LoadFrom(nullptr);
}

TEST(SurveyWalk, LoadingReadsOnlyItsOwnPathAndStopsAtTheWeight) {
  Ballot b;
  // Q1 and Q10 under one matrix question: Q1 reads nothing that belongs to Q10.
  for (int i = 3; i <= 9; ++i) b.matrix->GetQuestions()->Add(new CQuestion(b.matrix));
  auto* tenth = new CInputQuestion(b.matrix);
  b.matrix->GetQuestions()->Add(tenth);
  ASSERT_EQ(std::u16string(tenth->GetKey()), u"Q10");
  CRespondent r;
  // As plain text, Sec1\Q1\Q1 is also the start of this key. The match must include the next
  // backslash, or Q1 would claim an answer of Q10.
  r.AddDatum(u"Sec1\\Q1\\Q10\\MI1", u"x");
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"7");    // beyond five choices: skipped
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"0");    // no choice: skipped
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"two");  // not a number: skipped
  // Leading space and trailing letters are passed over, so this reads as 4 until the next line
  // replaces it with 1.
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI2", u" 4th");
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI2", u"1");  // exclusive: the last one read wins
  r.AddDatum(u"Sec1\\Q1\\Q1\\_WEIGHT", u"3");
  r.AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"5");  // after the weight: never read
  r.AddDatum(u"Sec1\\Q1\\Q2\\MI1", u"a");
  // Of two answers for the same item, an input question also keeps the one read last.
  r.AddDatum(u"Sec1\\Q1\\Q2\\MI1", u"b");
  b.survey.LoadFrom(&r);
  EXPECT_EQ(b.Taken(u"MI1"), 0);
  EXPECT_EQ(b.Taken(u"MI2"), 1);
  EXPECT_EQ(b.rating->GetWeight(), 3);
  EXPECT_EQ(std::u16string(b.votes->GetResponse(u"MI1", false)->GetValue()), u"b");
  EXPECT_EQ(std::u16string(tenth->GetResponse(u"MI1", false)->GetValue()), u"x");
  EXPECT_EQ(b.votes->GetResponse(u"0\\MI1", false), nullptr);

  // A question of one choice takes it whatever the number, but never for 0.
  CChoiceQuestion box(b.matrix);
  auto* only = new CChoiceItem(&box);
  only->SetKey(u"1");
  box.GetChoiceItems()->Add(only);
  CRespondent s;
  // The question draws its key from the matrix when it is built, so the test asks for the path
  // instead of spelling it out.
  s.AddDatum(std::u16string(box.GetKeyPath()) + u"\\MI1", u"7");
  s.AddDatum(std::u16string(box.GetKeyPath()) + u"\\MI2", u"0");
  box.LoadFrom(&s);
  EXPECT_EQ(only->GetResponse(u"MI1", false)->GetValue(), 1);
  // A stored 0 does not even create a response.
  EXPECT_EQ(only->GetResponse(u"MI2", false), nullptr);
}

TEST(SurveyWalk, ExclusiveChoicesClearOnlyUnderTheirKey) {
  Ballot b;
  b.Take(3, u"MI1");
  b.Take(3, u"MI2");
  b.Take(5, u"MI1");
  EXPECT_EQ(b.Taken(u"MI1"), 5);
  // The choice given up keeps its response, with the value 0. MI2 is a key of its own and stays at
  // choice 3.
  EXPECT_EQ(b.rating->GetChoiceItems()->GetAt(2)->GetResponse(u"MI1", false)->GetValue(), 0);
  EXPECT_EQ(b.Taken(u"MI2"), 3);
  // Clearing the taken one clears the others of that key as well.
  b.Take(1, u"MI2");
  b.rating->GetChoiceItems()->GetAt(0)->GetResponse(u"MI2", /*create=*/false)->SetValue(0);
  EXPECT_EQ(b.Taken(u"MI2"), 0);

  // The type applies to what follows: values already set stay, and from here on taking one choice
  // leaves the others alone.
  b.rating->SetChoiceType(CChoiceQuestion::ctIndependent);
  b.Take(1, u"MI1");
  b.Take(2, u"MI1");
  CRespondent r;
  b.rating->SaveTo(&r);
  // Choice 5 is still taken for MI1 from above, so it is saved with choices 1 and 2. Responses
  // with the value 0 and a weight of 0 write nothing.
  EXPECT_EQ(r.GetRespondentData()->GetCount(), 3);
  // Asking again, even with create set, returns the response that is already there.
  EXPECT_EQ(b.rating->GetChoiceItems()->GetAt(0)->GetResponse(u"MI1", true),
            b.rating->GetChoiceItems()->GetAt(0)->GetResponse(u"MI1", true));
  // A choice without a question writes nothing.
  CChoiceItem loose;
  loose.GetResponse(u"MI1", /*create=*/true)->SetValue(1);
  loose.SaveTo(&r);
  EXPECT_EQ(r.GetRespondentData()->GetCount(), 3);
}

TEST(SurveyWalk, CompletenessCountsEveryPairOfAMatrixAndStopsAtTheFirstIncompleteSection) {
  Ballot b;
  b.matrix->GetQuestions()->Add(new CChoiceQuestion(b.matrix));  // without choices: never complete
  CCompleteStatus status;
  EXPECT_FALSE(b.survey.CheckComplete(u"", &status));
  // Three questions times two candidates make 6 pairs.
  EXPECT_EQ(status.Total, 6);
  EXPECT_EQ(status.Answered, 0);

  b.matrix->GetQuestions()->Remove(b.matrix->GetQuestions()->GetAt(2));
  b.Take(2, u"MI1");
  // An input response counts as answered once it exists, even with an empty text. With the choice
  // taken above, 3 of the 4 pairs are answered.
  b.votes->GetResponse(u"MI1", /*create=*/true);
  b.votes->GetResponse(u"MI2", /*create=*/true);
  EXPECT_FALSE(b.survey.CheckComplete(u"ignored", &status));
  // The status is passed in again with its old numbers; the check starts over and does not add to
  // them.
  EXPECT_EQ(status.Total, 4);
  EXPECT_EQ(status.Answered, 3);
  b.Take(4, u"MI2");
  EXPECT_TRUE(b.survey.CheckComplete(u"", &status));
  EXPECT_EQ(status.Answered, 4);

  // A second section after an incomplete first one is not asked.
  auto* second = new CSection(&b.survey);
  b.survey.GetSections()->Add(second);
  second->GetQuestions()->Add(new CInputQuestion(second));
  // This section never enters the survey's list, hence the delete below. Having no questions, it
  // counts as complete.
  auto* emptyFirst = new CSection(&b.survey);
  CSurveyDocument two;
  for (int i = 0; i < 2; ++i) {
    auto* s = new CSection(&two);
    two.GetSections()->Add(s);
    auto* q = new CChoiceQuestion(s);
    q->GetChoiceItems()->Add(new CChoiceItem(q));
    s->GetQuestions()->Add(q);
  }
  EXPECT_FALSE(two.CheckComplete(u"", &status));
  // Both sections hold one open question. A total of 1 shows that counting ended with the first
  // section, so the status covers the whole survey only once the sections before the last are
  // complete.
  EXPECT_EQ(status.Total, 1);
  EXPECT_EQ(status.Answered, 0);
  EXPECT_TRUE(emptyFirst->CheckComplete(u"", &status));
  delete emptyFirst;

  // The empty key asks for any response; an input response counts whatever its text.
  CInputQuestion input;
  EXPECT_FALSE(input.CheckComplete(u"", nullptr));
  input.GetResponse(u"MI1", /*create=*/true);
  EXPECT_TRUE(input.CheckComplete(u"", nullptr));
  EXPECT_FALSE(input.CheckComplete(u"MI2", nullptr));
  input.RemoveResponse(u"MI1");
  // Removing a response that is no longer there does nothing.
  input.RemoveResponse(u"MI1");
  EXPECT_FALSE(input.CheckComplete(u"MI1", nullptr));
}

// One text stands for one respondent's answer. The result says whether any answer was selected,
// apart from the sum, which may be 0 either way.
struct TotalCase {
  std::vector<std::u16string> responses;
  bool found;
  double total;
  double average;
};

TEST(SurveyAnswers, TotalsAndAveragesCountEverySelectedAnswer) {
  // Text that is no number adds 0 but still counts in the average: 3, 4 and x give 7 over 3.
  // Fractions are cut off, so 2.9 and -1 give 2 - 1 = 1 and an average of 0.5. A number too large
  // for an int stops at 2147483647.
  const TotalCase cases[] = {
      {{u"3", u"4", u"x"}, true, 7.0, 7.0 / 3.0},
      {{u"2.9", u"-1"}, true, 1.0, 0.5},
      {{u" +5", u""}, true, 5.0, 2.5},
      {{u"99999999999"}, true, 2147483647.0, 2147483647.0},
      {{}, false, 0.0, 0.0},
  };
  for (const TotalCase& c : cases) {
    CSurveyDocument survey;
    for (const std::u16string& text : c.responses) {
      auto* r = new CRespondent(&survey);
      survey.GetRespondents()->Add(r);
      r->AddDatum(u"Sec1\\Q1\\Q1\\MI3", text);
      // A decoy whose key contains the one asked for but goes on after it. A loose match would add
      // 100 for each respondent.
      r->AddDatum(u"Sec1\\Q1\\Q1\\MI33", u"100");
    }
    // Starting at -1 shows that both results are written, as 0, even when no answer is found.
    double total = -1, average = -1;
    EXPECT_EQ(survey.GetTotalResponse(u"Q1\\MI3", total), c.found);
    EXPECT_EQ(survey.GetAverageResponse(u"Q1\\MI3", average), c.found);
    EXPECT_DOUBLE_EQ(total, c.total);
    EXPECT_DOUBLE_EQ(average, c.average);
  }
}

TEST(SurveyAnswers, TheSelectionTakesKeysThatEndWithTheKeyAndNothingElse) {
  CSurveyDocument survey;
  for (int i = 0; i < 2; ++i) {
    auto* r = new CRespondent(&survey);
    survey.GetRespondents()->Add(r);
    // MI33 runs on after the key, and MI3\MI3 holds it once before the end; neither is selected
    // for MI3.
    for (const char16_t* key : {u"Sec1\\Q1\\MI3", u"Sec1\\Q1\\MI33", u"", u"MI3\\MI3", u"Sec1\\Q2\\MI3"})
      r->AddDatum(key, u"1");
  }
  const auto keys = [&](const char16_t* key) {
    Texts out;
    CSharedRespondentData* selected = survey.GetRespondentData(key);
    for (uint32_t i = 0; CRespondentDatum* d = selected->GetAt(i); ++i) out.push_back(d->GetKey());
    return out;
  };
  EXPECT_EQ(keys(u"MI3"), (Texts{u"Sec1\\Q1\\MI3", u"Sec1\\Q2\\MI3", u"Sec1\\Q1\\MI3", u"Sec1\\Q2\\MI3"}));
  // The empty key selects the answers stored under an empty key, one from each respondent, and not
  // all answers.
  EXPECT_EQ(keys(u""), (Texts{u"", u""}));
  EXPECT_EQ(keys(u"Q1\\MI33"), (Texts{u"Sec1\\Q1\\MI33", u"Sec1\\Q1\\MI33"}));
  EXPECT_TRUE(keys(u"mi3").empty());
}

// Selections come from an index of the answers by key. Whatever changed since the last
// one, a selection finds what a walk over every stored answer finds, in walk order.
TEST(SurveyAnswers, SelectionsFollowEveryChangeOfTheAnswers) {
  CSurveyDocument survey;
  std::vector<CRespondent*> voters;
  for (int i = 0; i < 3; ++i) {
    voters.push_back(new CRespondent(&survey));
    survey.GetRespondents()->Add(voters.back());
  }
  // clang-format off
  const char16_t* keys[] = {u"Sec1\\Q1\\MI1", u"A\\B\\B", u"X\\AB", u"A\\",  u"",
                            u"Q2\\MI1",         u"MI1",         u"B",       u"AB\\B", u"Sec1\\Q1\\MI11"};
  // clang-format on
  for (std::size_t i = 0; i < std::size(keys); ++i) voters[i % 3]->AddDatum(keys[i], u"1");
  // The slow reference: it visits the respondents in order and their answers in order, and tests
  // each key by itself.
  const auto walked = [&](const char16_t* key) {
    std::vector<const CRespondentDatum*> out;
    for (uint32_t r = 0; CRespondent* voter = survey.GetRespondents()->GetAt(r); ++r)
      for (uint32_t d = 0; CRespondentDatum* datum = voter->GetRespondentData()->GetAt(d); ++d)
        if (SurveyKeyMatches(datum->GetKey(), key)) out.push_back(datum);
    return out;
  };
  // Copies the pointers out at once, because the next query refills the selection. Comparing
  // pointers checks which answers were found and in what order, not just their texts.
  const auto selected = [&](const char16_t* key) {
    std::vector<const CRespondentDatum*> out;
    CSharedRespondentData* selection = survey.GetRespondentData(key);
    for (uint32_t i = 0; CRespondentDatum* d = selection->GetAt(i); ++i) out.push_back(d);
    return out;
  };
  const char16_t* queries[] = {u"MI1", u"\\MI1", u"Q1\\MI1", u"B", u"\\B", u"AB", u"A\\", u"\\", u"", u"1", u"Q9\\MI1"};
  const auto check = [&](const char* after) {
    for (const char16_t* q : queries) EXPECT_EQ(selected(q), walked(q)) << after << ", key " << groundwork::ToUtf8(q);
  };
  check("first use");
  EXPECT_EQ(selected(u"B").size(), 2u);  // "A\B\B" holds it earlier
  voters[0]->AddDatum(u"Z\\MI1", u"2");
  check("an answer added");
  voters[1]->GetRespondentData()->Remove(voters[1]->GetRespondentData()->GetAt(0));
  check("an answer removed");
  // Neither list changes here, only the text of a key: Q2\MI1 becomes P\MI1. The index has to
  // notice that as well.
  voters[2]->GetRespondentData()->GetAt(1)->SetKey(u"P\\MI1");
  check("a key changed");
  // The same answers in another order.
  CRespondentData& first = *voters[0]->GetRespondentData();
  CRespondentDatum* moved = first.GetAt(0);
  // Extract takes the answer out without destroying it, so it can be added again. The set of
  // answers stays the same and only the order differs, which an index watching for additions and
  // removals of keys alone could miss.
  first.Extract(moved);
  first.Add(moved);
  check("an answer moved to the end");
  auto* late = new CRespondent(&survey);
  // The answer is there before the respondent joins, so the survey must pick it up when the
  // respondent is added.
  late->AddDatum(u"MI1", u"3");
  survey.GetRespondents()->Add(late);
  check("a respondent added");
  survey.GetRespondents()->Remove(voters[0]);
  check("a respondent removed");
}

TEST(SurveyAnswers, RemovedAnswersLeaveTheSelection) {
  Ballot b;
  CRespondent* ann = b.AddVoter(u"Ann");
  CRespondent* bea = b.AddVoter(u"Bea");
  for (CRespondent* r : {ann, bea}) {
    r->AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"2");
    r->AddDatum(u"Sec1\\Q1\\Q1\\MI2", u"3");
  }
  CNotifyRecorder<CSharedRespondentData> seen;
  CSharedRespondentData* selected = b.survey.GetRespondentData(u"MI2");
  ASSERT_EQ(selected->GetCount(), 2);
  selected->Attach(&seen);
  // The candidate's answers go in every respondent; the selection lets go of them.
  b.survey.RemoveResponses(u"MI2");
  EXPECT_EQ(selected->GetCount(), 0);
  EXPECT_EQ(ann->GetRespondentData()->GetCount(), 1);
  EXPECT_EQ(bea->GetRespondentData()->GetCount(), 1);
  // One notice for each answer that left the selection, Ann's and Bea's.
  ASSERT_EQ(seen.notices.size(), 2u);
  EXPECT_EQ(seen.notices[0].kind, kNotifyMemberRemoved);
  // The recorder dies before the ballot does, so it must not stay attached.
  selected->Detach(&seen);

  // So do the answers of a respondent emptied or destroyed, and nothing else changes.
  EXPECT_EQ(b.survey.GetRespondentData(u"MI1")->GetCount(), 2);
  ann->GetRespondentData()->RemoveAll();
  ASSERT_EQ(selected->GetCount(), 1);
  EXPECT_EQ(selected->GetAt(0)->GetParent(), bea);
  b.survey.GetRespondents()->Remove(bea);
  EXPECT_EQ(selected->GetCount(), 0);
  // With answers still selected, the survey goes without touching freed ones.
  b.AddVoter(u"Cy")->AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"1");
  EXPECT_EQ(b.survey.GetRespondentData(u"MI1")->GetCount(), 1);
}

TEST(SurveyAnswers, DestroyingARespondentReportsItsAnswersFirst) {
  auto* r = new CRespondent();
  for (const char16_t* k : {u"a", u"b", u"c"}) r->AddDatum(k, u"1");
  // One observer listens to the respondent and to its answers and writes into one string, so the
  // order between the two subjects can be checked.
  struct Order : CObserver<CRespondentData>, CObserver<CRespondent> {
    void OnNotify(CRespondentData*, int kind, std::intptr_t) override {
      events.push_back(kind == kNotifyMemberRemoved ? 'r' : 'c');
    }
    void OnNotify(CRespondent*, int kind, std::intptr_t) override {
      events.push_back(kind == kNotifyDestroying ? 'D' : '?');
    }
    std::string events;
  } order;
  r->GetRespondentData()->Attach(&order);
  r->Attach(&order);
  delete r;
  // Three removals come first, then a further notice from the answer list, and last the
  // respondent's own end. Observers can thus let go of the answers before their respondent is
  // gone.
  EXPECT_EQ(order.events, "rrrcD");
}

TEST(SurveyPersist, ASavedBallotReadsBackWithItsQuestionsAndAnswers) {
  Ballot b;
  b.rating->SetChoiceType(CChoiceQuestion::ctIndependent);
  b.rating->SetCaption(u"Cost & <risk>");
  CRespondent* ann = b.AddVoter(u"Ann");
  b.AddVoter(u"Bea")->SetAllowSkip(true);
  b.Take(4, u"MI1");
  b.votes->GetResponse(u"MI2", /*create=*/true)->SetValue(u"12");
  b.survey.SaveTo(ann);
  const std::string text = SaveToContentsXml(b.survey);
  // The two Questions counts are the section's list with the matrix and the matrix's list with
  // rating and votes. Ann stores two answers, one choice and one input, and Bea none.
  for (const char* collection : {"<Sections count=\"1\"", "<Questions count=\"1\"", "<Questions count=\"2\"",
                                 "<MatrixItems count=\"2\"", "<ChoiceItems count=\"5\"", "<Respondents count=\"2\"",
                                 "<RespondentDatums count=\"2\"", "<RespondentDatums count=\"0\"", "<InputQuestion "})
    EXPECT_NE(text.find(collection), std::string::npos) << collection;

  // Loading over a survey with content replaces it.
  Ballot back;
  back.AddVoter(u"Old");
  ASSERT_TRUE(LoadFromContentsXml(back.survey, text));
  ASSERT_EQ(back.survey.GetSections()->GetCount(), 1);
  ASSERT_EQ(back.survey.GetRespondents()->GetCount(), 2);
  // The parts that the second ballot built are replaced by the load, so they are fetched again
  // from the survey.
  CSection* s = back.survey.GetSections()->GetAt(0);
  auto* m = dynamic_cast<CMatrixQuestion*>(s->GetQuestions()->GetAt(0));
  ASSERT_NE(m, nullptr);
  auto* rating = dynamic_cast<CChoiceQuestion*>(m->GetQuestions()->GetAt(0));
  ASSERT_NE(rating, nullptr);
  EXPECT_NE(dynamic_cast<CInputQuestion*>(m->GetQuestions()->GetAt(1)), nullptr);
  EXPECT_EQ(rating->GetChoiceType(), CChoiceQuestion::ctIndependent);
  EXPECT_EQ(std::u16string(rating->GetCaption()), u"Cost & <risk>");
  EXPECT_EQ(rating->GetChoiceItems()->GetAt(3)->GetParent(), rating);
  EXPECT_EQ(std::u16string(m->GetItems()->GetAt(1)->GetCaption()), u"Beta");
  CRespondent* a = back.survey.GetRespondents()->GetAt(0);
  EXPECT_EQ(std::u16string(a->GetName()), u"Ann");
  EXPECT_EQ(a->GetParent(), &back.survey);
  EXPECT_EQ(Stored(*a), Stored(*ann));
  EXPECT_EQ(a->GetRespondentData()->GetAt(0)->GetParent(), a);
  EXPECT_TRUE(back.survey.GetRespondents()->GetAt(1)->GetAllowSkip());
  // The loaded questionnaire takes the stored answers back.
  back.survey.LoadFrom(a);
  // Ann's answer 4 takes the fourth choice, entry 3, in the loaded questions.
  EXPECT_EQ(rating->GetChoiceItems()->GetAt(3)->GetResponse(u"MI1", false)->GetValue(), 1);
}

TEST(SurveyPersist, TheSavedFileIsWellFormedXmlWithCountedCollections) {
  // Reading the file with outside tools needs both of them; without them the test ends here.
  if (!lvtest::RequireTool("xmllint") || !lvtest::RequireTool("python3")) return;
  Ballot b;
  // The sequence ]]> may not stand unescaped in XML text, and the accented letter takes two bytes
  // in UTF-8.
  b.rating->SetCaption(u"]]> & \u00e9");
  b.AddVoter(u"Ann");
  b.AddVoter(u"Bea");
  b.Take(2, u"MI1");
  b.survey.SaveTo(b.survey.GetRespondents()->GetAt(0));
  const std::string path = lvtest::FreshPath("survey/ballot.xml");
  lvtest::WriteAll(path, SaveToContentsXml(b.survey));
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path)).status, 0);
  // For each collection the script prints the count attribute and the number of children actually
  // found, so the two numbers on a line must agree. The caption comes from the second question
  // with key Q1: the first is the matrix, the second its rating.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "for name in ['Sections','Questions','MatrixItems','ChoiceItems','Respondents','RespondentDatums']:\n"
      "  for c in root.iter(name):\n"
      "    print(name, c.get('count'), len(list(c)))\n"
      "print('caption', [q.findtext('Caption') for q in root.iter('Question') if q.findtext('Key') == 'Q1'][1])\n";
  const std::string scriptPath = lvtest::FreshPath("survey/check.py");
  lvtest::WriteAll(scriptPath, script);
  const std::string out =
      lvtest::RunTool("python3 " + lvtest::ShellQuoted(scriptPath) + " " + lvtest::ShellQuoted(path));
  EXPECT_EQ(out,
            "Sections 1 1\nQuestions 1 1\nQuestions 2 2\nMatrixItems 2 2\nChoiceItems 5 5\nRespondents 2 2\n"
            "RespondentDatums 1 1\nRespondentDatums 0 0\ncaption ]]> & \xC3\xA9\n");
}

}  // namespace
