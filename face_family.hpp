#pragma once

#include <functional>
#include <map>
#include <memory>

#include "font_face.hpp"

namespace seulgi {

// One face at every size from its smallest to its largest, for texts that shrink until they fit.
// The two end faces are lent by their owner; the sizes between open on first use and stay open.
class FaceFamily {
 public:
  using Loader = std::function<std::unique_ptr<FontFace>(int size)>;

  FaceFamily(FontFace& largest, FontFace& smallest, Loader load);

  int largest_size() const { return largest_->size(); }
  int smallest_size() const { return smallest_->size(); }
  // The face at `size`, held within the family's sizes. A size that cannot be opened gives the
  // next smaller face that can.
  FontFace& at(int size);

 private:
  std::unique_ptr<FontFace> _open(int size) const;

  FontFace* largest_;
  FontFace* smallest_;
  Loader load_;
  std::map<int, std::unique_ptr<FontFace>> opened_;
};

}  // namespace seulgi
