#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/content_types.hpp"

namespace seulgi {

// A small bank for the practice tests: `per_grade` items of each of `grades` in each of `domains`,
// with ids like the real bank's ("d0-102": domain d0, grade 1, item 02) and texts naming their id.
class PracticeBank {
 public:
  PracticeBank(int domains, const std::vector<int>& grades, int per_grade) {
    for (int d = 0; d < domains; ++d) {
      for (const int grade : grades) {
        for (int i = 0; i < per_grade; ++i) {
          std::string id{'d', static_cast<char>('a' + d), '-'};
          id += std::to_string(grade * 100 + i);
          const std::string& kept = text(id);
          items_.push_back({kept,
                            text("domain " + std::to_string(d)),
                            grade,
                            text(id + " question"),
                            text(id + " right"),
                            {text(id + " wrong 1"), text(id + " wrong 2"), text(id + " wrong 3")},
                            text(id + " reason"),
                            {}});
        }
      }
    }
  }

  const std::vector<BankItem>& items() const { return items_; }

 private:
  const std::string& text(std::string value) { return texts_.emplace_back(std::move(value)); }

  std::deque<std::string> texts_;  // the items' views point here
  std::vector<BankItem> items_;
};

}  // namespace seulgi
