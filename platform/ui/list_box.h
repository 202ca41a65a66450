#pragma once
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

struct ListBoxArgs {
  ControlArgs control;
  bool sorted = false;
  bool tabStops = false;  // rows may hold TABs that align at tab stops
};

class ListBox : public Control {
 public:
  explicit ListBox(ListBoxArgs args)
      : Control(Kind::ListBox, std::move(args.control)), sorted_(args.sorted), tabStops_(args.tabStops) {}

  bool sorted() const { return sorted_; }
  bool tabStops() const { return tabStops_; }
  bool takesFocus() const override { return tabIndex() >= 0; }

  void clear();
  // A sorted list inserts in case-insensitive order, after equal rows.
  void add(const std::string& item);
  int count() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  const std::vector<std::string>& items() const { return items_; }
  int listIndex() const { return selected_; }
  void select(int index);  // the user's selection (arrow keys, letters)
  void refresh() { notifyPeer(Change::Items); }

 private:
  bool sorted_;
  bool tabStops_;
  std::vector<std::string> items_;
  int selected_ = -1;
};

// Case-insensitive ordering of the kind Windows users expect in lists.
bool lessNoCase(const std::string& a, const std::string& b);

}  // namespace ui
