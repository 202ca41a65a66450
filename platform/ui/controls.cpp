/*
 * Finds a button's access key and keeps a list box's rows and selection, telling the peer after
 * each change to the model. Sorted insertion relies on lessNoCase, which the folder listings can
 * share.
 */
#include <algorithm>
#include <cctype>

#include "ui/button.h"
#include "ui/list_box.h"

namespace ui {

char Button::accessKey() const {
  // Stopping one short keeps i + 1 in range, so a trailing "&" gives no key. "A&&B&Cd" skips the
  // pair and yields 'c'.
  for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {  // "&&" shows a literal ampersand
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption_[i + 1])));
  }
  return 0;
}

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast matters because tolower is undefined for negative char values.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

void ListBox::clear() {
  items_.clear();
  selected_ = -1;
  notifyPeer(Change::Items);
}

void ListBox::add(const std::string& item) {
  if (sorted_) {
    items_.insert(std::upper_bound(items_.begin(), items_.end(), item, lessNoCase), item);
  } else {
    items_.push_back(item);
  }
  notifyPeer(Change::Items);
}

void ListBox::select(int index) {
  // -1 is accepted and clears the selection.
  if (index < -1 || index >= count()) return;
  selected_ = index;
  notifyPeer(Change::Selection);
}

}  // namespace ui
