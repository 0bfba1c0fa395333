#include "face_family.hpp"

#include <utility>

namespace seulgi {

FaceFamily::FaceFamily(FontFace& largest, FontFace& smallest, Loader load)
    : largest_(&largest), smallest_(&smallest), load_(std::move(load)) {}

FontFace& FaceFamily::at(int size) {
  for (; size > smallest_size(); --size) {
    if (size >= largest_size()) {
      return *largest_;
    }
    auto found = opened_.find(size);
    if (found == opened_.end()) {
      found = opened_.emplace(size, _open(size)).first;
    }
    if (found->second) {
      return *found->second;
    }
  }
  return *smallest_;
}

std::unique_ptr<FontFace> FaceFamily::_open(int size) const {
  if (!load_) {
    return nullptr;
  }
  try {
    return load_(size);
  } catch (...) {
    // A size that fails to open is passed over; the label shrinks to one that opens.
    return nullptr;
  }
}

}  // namespace seulgi
