#pragma once
// The names of the copy service's working files, the same in every backend: a folder
// "~kmxcopy" inside the target's folder holds files "~kmx<process>-<number>.tmp". Temporary
// files of that form beside the target are earlier versions' and are the copy service's too.
#include <string_view>

namespace files {

inline constexpr std::string_view kWorkFolderName = "~kmxcopy";

// "~kmx", digits, "-", digits, ".tmp", and nothing else.
template <typename Char>
bool isWorkFileName(std::basic_string_view<Char> name) {
  const auto is = [](std::basic_string_view<Char> part, std::string_view want) {
    for (std::size_t i = 0; i < want.size(); ++i)
      if (part[i] != Char(want[i])) return false;
    return true;
  };
  if (name.size() < 11 || !is(name.substr(0, 4), "~kmx") || !is(name.substr(name.size() - 4), ".tmp")) return false;
  const auto middle = name.substr(4, name.size() - 8);
  const auto dash = middle.find(Char('-'));
  if (dash == 0 || dash == middle.npos || dash + 1 == middle.size()) return false;
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < Char('0') || middle[i] > Char('9'))) return false;
  return true;
}

}  // namespace files
