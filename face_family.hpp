#pragma once

#include <functional>
#include <map>
#include <memory>

#include "font_face.hpp"

namespace seulgi {

// One face at every size from its largest down to a smallest, for texts that shrink until they
// fit. The largest face, and any other lent to it, belong to their owner; the other sizes open
// on first use and stay open.
class FaceFamily {
 public:
  using Loader = std::function<std::unique_ptr<FontFace>(int size)>;

  FaceFamily(FontFace& largest, int smallest_size, Loader load);

  // Uses `face` for its size instead of opening that size again.
  void lend(FontFace& face);

  int largest_size() const { return largest_->size(); }
  int smallest_size() const { return smallest_size_; }
  // The face at `size`, held within the family's sizes. A size that cannot be opened gives the
  // next smaller one that can, and the largest face when none can.
  FontFace& at(int size);

 private:
  std::unique_ptr<FontFace> _open(int size) const;

  FontFace* largest_;
  int smallest_size_;
  Loader load_;
  std::map<int, FontFace*> faces_;
  std::map<int, std::unique_ptr<FontFace>> opened_;
};

// Asks `fits(size)` from the largest size of `faces` down and gives the first size it accepts.
// The smallest is asked last and is given whatever the answer, so that what `fits` sets aside is
// of the size given; a `fits` that only tests may accept the smallest without looking.
template <typename Fits>
int shrink_until_fits(const FaceFamily& faces, const Fits& fits) {
  int size = faces.largest_size();
  while (!fits(size) && size > faces.smallest_size()) {
    --size;
  }
  return size;
}

}  // namespace seulgi
