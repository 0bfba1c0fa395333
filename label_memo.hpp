#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace seulgi {

// How a label was set to fit its box: the size of the face it was set in, and its lines.
struct LabelSetting {
  int size = 0;
  std::vector<std::string> lines;
};

// The settings of the labels set so far, by their text and box, so that a frame does not measure
// again what the last one did. A text in a box is always set the same in one family of faces, so
// a memo serves one family.
class LabelMemo {
 public:
  // The setting kept for `text` in a box of this size, or null.
  const LabelSetting* find(std::string_view text, int width, int height) const;
  void keep(std::string_view text, int width, int height, LabelSetting setting);

 private:
  // By text (found by a view of it, without a copy), then by the box's width and height.
  std::map<std::string, std::map<std::pair<int, int>, LabelSetting>, std::less<>> settings_;
};

}  // namespace seulgi
