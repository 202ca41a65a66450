#pragma once
// The rows a backend's list control shows, kept beside the control, and the edit that brings the
// control in line with the model's rows. Native controls are told of changes one message per
// row, so the common case of a list that fills row by row must not rebuild the list each time.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ui {

struct RowEdit {
  enum class Kind { None, Insert, Replace };
  Kind kind = Kind::None;
  std::size_t at = 0;  // Insert: the index of the one new row
  bool operator==(const RowEdit&) const = default;
};

// What turns `shown` into `wanted`: nothing when they are equal, an insert when `wanted` is
// `shown` with one row added anywhere, otherwise a replacement of every row.
template <class Row>
RowEdit rowEdit(const std::vector<Row>& shown, const std::vector<Row>& wanted) {
  if (shown == wanted) return {};
  if (wanted.size() == shown.size() + 1) {
    const auto [old, now] = std::mismatch(shown.begin(), shown.end(), wanted.begin(), wanted.end());
    if (std::equal(old, shown.end(), now + 1, wanted.end()))
      return {RowEdit::Kind::Insert, static_cast<std::size_t>(now - wanted.begin())};
  }
  return {RowEdit::Kind::Replace};
}

template <class Row>
class ShownRows {
 public:
  // Takes `wanted` as the rows on show; returns the edit the control needs to show them.
  RowEdit show(const std::vector<Row>& wanted) {
    const RowEdit edit = rowEdit(rows_, wanted);
    if (edit.kind != RowEdit::Kind::None) rows_ = wanted;
    return edit;
  }

  const std::vector<Row>& rows() const { return rows_; }

  // Row i of those on show, or null: a control reports -1 for no row, and may report a row
  // that the model no longer has.
  const Row* find(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < rows_.size() ? &rows_[static_cast<std::size_t>(i)] : nullptr;
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace ui
