#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace seulgi {

// Reads typed values off a fuzzer's bytes; once they run out every value is zero, so any input,
// the empty one included, is a whole test case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }

  template <typename T>
  T take() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    const std::size_t n = std::min(sizeof(T), size_);
    if (n > 0) {
      std::memcpy(&value, data_, n);
    }
    data_ += n;
    size_ -= n;
    return value;
  }

  bool take_bool() { return (take<std::uint8_t>() & 1) != 0; }

  // A number in [0, bound); 0 when `bound` is 0.
  std::size_t take_below(std::size_t bound) {
    return bound == 0 ? 0 : take<std::uint32_t>() % bound;
  }

  // Up to `max_length` bytes, any values.
  std::string take_string(std::size_t max_length) {
    const std::size_t length = std::min(take_below(max_length + 1), size_);
    std::string text(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace seulgi
