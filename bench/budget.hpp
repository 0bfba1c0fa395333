#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace seulgi {

// How a benchmark's figures are held against their budget. The machines that run the benchmarks
// are shared and noisy, so every budget is a ratio to a reference measured in the same run.
enum class BudgetMode {
  strict,  // fails past the budget
  gross,   // fails only past twice the budget: a gross regression, in the test run
  report,  // never fails: an instrumented build, whose ratios say nothing about the budget
};

// Takes "--budget=MODE" out of the arguments (strict when absent); absent for an unknown mode.
std::optional<BudgetMode> take_budget_mode(int& argc, char** argv);

// The arguments with five repetitions asked for ahead of them, which they may override.
std::vector<char*> with_default_repetitions(int argc, char** argv);

// One repetition of a case: its time per iteration (us; manual where the case times itself)
// and its counters.
struct Timing {
  double us = 0;
  std::map<std::string, double> counters;
};

// The console's table, keeping each repetition's timing by case name.
class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::vector<Timing> timings(const std::string& name) const;

 private:
  std::map<std::string, std::vector<Timing>> timings_;
};

// The least, median and greatest of a list that is not empty, printed as "min / median / max"
// with `decimals` places.
struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
  int decimals = 1;
  friend std::ostream& operator<<(std::ostream& out, const Spread& spread);
};

Spread spread(std::vector<double> values, int decimals = 1);

// Prints the ratio against the budget and gives the exit status: 1 past what the mode allows.
int judge(std::ostream& out, const std::string& label, double ratio, double budget,
          BudgetMode mode);

}  // namespace seulgi
