// The edit that brings a native list in line with the model's rows: a list control that carries
// out each edit must end up showing exactly the model's rows, also when the list shrinks or is
// cleared, and a one-row insert must stay an insert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/folder_lists.h"
#include "ui/shown_rows.h"

namespace {

using Rows = std::vector<std::string>;
using Kind = ui::RowEdit::Kind;

// One row per letter: "abc" is the rows "a", "b", "c".
Rows rows(const std::string& letters) {
  Rows out;
  for (char c : letters) out.emplace_back(1, c);
  return out;
}

// What a list control holds after it has carried out `edit`, told the new rows as a peer tells it.
template <class Row>
std::vector<Row> carryOut(std::vector<Row> control, const ui::RowEdit& edit, const std::vector<Row>& now) {
  switch (edit.kind) {
    case Kind::None:
      break;
    case Kind::Insert:
      control.insert(control.begin() + static_cast<std::ptrdiff_t>(edit.at), now.at(edit.at));
      break;
    case Kind::Replace:
      control = now;
      break;
  }
  return control;
}

struct EditCase {
  const char* name;
  const char* shown;
  const char* wanted;
  ui::RowEdit edit;
};

class RowEditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(RowEditCases, TurnsTheShownRowsIntoTheWantedOnes) {
  const EditCase& c = GetParam();
  const ui::RowEdit edit = ui::rowEdit(rows(c.shown), rows(c.wanted));
  EXPECT_EQ(edit.kind, c.edit.kind);
  if (edit.kind == Kind::Insert) {
    EXPECT_EQ(edit.at, c.edit.at);
  }
  EXPECT_EQ(carryOut(rows(c.shown), edit, rows(c.wanted)), rows(c.wanted));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowEditCases,
    ::testing::Values(EditCase{"Same", "abc", "abc", {}}, EditCase{"BothEmpty", "", "", {}},
                      EditCase{"FirstRow", "", "a", {Kind::Insert, 0}},
                      EditCase{"OneAddedAtTheEnd", "ab", "abc", {Kind::Insert, 2}},
                      EditCase{"OneAddedAtTheStart", "bc", "abc", {Kind::Insert, 0}},
                      EditCase{"OneAddedBetween", "ac", "abc", {Kind::Insert, 1}},
                      EditCase{"OneAddedBesideItsEqual", "aab", "aaab", {Kind::Insert, 2}},
                      EditCase{"TwoAdded", "a", "abc", {Kind::Replace}},
                      EditCase{"OneAddedOneChanged", "abc", "xabd", {Kind::Replace}},
                      EditCase{"OneChanged", "abc", "abx", {Kind::Replace}},
                      EditCase{"LastRemoved", "abc", "ab", {Kind::Replace}},
                      EditCase{"FirstRemoved", "abc", "bc", {Kind::Replace}},
                      EditCase{"ShrunkToOne", "abcd", "a", {Kind::Replace}},
                      EditCase{"Cleared", "abc", "", {Kind::Replace}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list's life: it fills row by row, shrinks, is cleared and fills again. After every change
// the control holds the model's rows, and a row the control names is found only while shown.
TEST(ShownRows, KeepTheControlInLineThroughALifeOfChanges) {
  ui::ShownRows<std::string> shown;
  Rows control;
  std::vector<Kind> kinds;
  for (const char* model : {"m", "mp", "bmp", "bmp", "bm", "", "z", "zy"}) {
    const ui::RowEdit edit = shown.show(rows(model));
    control = carryOut(control, edit, shown.rows());
    EXPECT_EQ(control, rows(model)) << "after showing \"" << model << "\"";
    kinds.push_back(edit.kind);
  }
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Insert, Kind::Insert, Kind::Insert, Kind::None, Kind::Replace,
                                      Kind::Replace, Kind::Insert, Kind::Insert}));
  ASSERT_NE(shown.find(1), nullptr);
  EXPECT_EQ(*shown.find(1), "y");
  EXPECT_EQ(shown.find(2), nullptr);
  EXPECT_EQ(shown.find(-1), nullptr);
  shown.show({});
  EXPECT_EQ(shown.find(0), nullptr);
}

// A directory row that differs only in being the current folder is a change: the list must be
// told, so that it moves its highlight.
TEST(ShownRows, DirectoryRowsCompareInEveryField) {
  ui::ShownRows<ui::DirRow> shown;
  shown.show({{"c:\\", "c:\\", 0, false}, {"work", "c:\\work", 1, true}});
  EXPECT_EQ(shown.show({{"c:\\", "c:\\", 0, true}, {"work", "c:\\work", 1, false}}).kind, Kind::Replace);
  EXPECT_EQ(shown.show({{"c:\\", "c:\\", 0, true}, {"work", "c:\\work", 1, false}}).kind, Kind::None);
}

}  // namespace
