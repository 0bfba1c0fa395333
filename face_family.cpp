/*
 * Finds a face for a requested size by stepping down until one is available, opening sizes through
 * the loader as they are asked for. Lent and opened faces share one lookup map, and the largest
 * face answers when nothing smaller does.
 */
#include "face_family.hpp"

#include <algorithm>
#include <utility>

namespace seulgi {

FaceFamily::FaceFamily(FontFace& largest, int smallest_size, Loader load)
    : largest_(&largest),
      smallest_size_(std::min(smallest_size, largest.size())),
      load_(std::move(load)) {}

void FaceFamily::lend(FontFace& face) {
  faces_[face.size()] = &face;
}

FontFace& FaceFamily::at(int size) {
  if (size >= largest_size()) {
    return *largest_;
  }
  for (size = std::max(size, smallest_size_); size >= smallest_size_; --size) {
    auto found = faces_.find(size);
    if (found == faces_.end()) {
      // A failed open is stored as null, so that size is not tried again.
      std::unique_ptr<FontFace>& face = opened_[size];
      face = _open(size);
      found = faces_.emplace(size, face.get()).first;
    }
    if (found->second != nullptr) {
      return *found->second;
    }
  }
  return *largest_;
}

std::unique_ptr<FontFace> FaceFamily::_open(int size) const {
  if (!load_) {
    return nullptr;
  }
  try {
    return load_(size);
  } catch (...) {
    // A size that fails to open is passed over; the text takes one that opens.
    return nullptr;
  }
}

}  // namespace seulgi
