/*
 * Turns repeated benchmark runs into an exit status. The argument helpers run before the benchmark
 * library reads the command line, the collector gathers a time per repetition while it runs, and
 * spread and judge then reduce the times and hold the caller's ratio to its budget.
 */
#include "bench/budget.hpp"

#include <algorithm>
#include <iomanip>
#include <string_view>
#include <utility>

namespace seulgi {

std::optional<BudgetMode> take_budget_mode(int& argc, char** argv) {
  constexpr std::string_view FLAG = "--budget=";
  BudgetMode mode = BudgetMode::strict;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The program's name stays whatever it looks like; of several budget flags the last one wins.
    if (i == 0 || !arg.starts_with(FLAG)) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string_view value = arg.substr(FLAG.size());
    if (value == "strict") {
      mode = BudgetMode::strict;
    } else if (value == "gross") {
      mode = BudgetMode::gross;
    } else if (value == "report") {
      mode = BudgetMode::report;
    } else {
      // argc is still the old count and argv may be partly shifted, so the caller has to stop
      // here.
      return std::nullopt;
    }
  }
  argc = kept;
  return mode;
}

std::vector<char*> with_default_repetitions(int argc, char** argv) {
  // Static because the returned vector points into it.
  static std::string repetitions = "--benchmark_repetitions=5";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + std::min(argc, 1), repetitions.data());
  return args;
}

void TimeCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregate rows such as the mean would count as extra repetitions, and zero iterations would
    // divide by zero below.
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) {
      continue;
    }
    // The accumulated time is in seconds: 0.5 s over 1000 iterations gives 500 us.
    Timing timing{.us = run.real_accumulated_time * 1e6 / static_cast<double>(run.iterations)};
    for (const auto& [name, counter] : run.counters) {
      timing.counters[name] = counter.value;
    }
    // function_name lacks suffixes such as "/manual_time", so lookups use the registered name.
    timings_[run.run_name.function_name].push_back(std::move(timing));
  }
  ConsoleReporter::ReportRuns(runs);
}

std::vector<Timing> TimeCollector::timings(const std::string& name) const {
  const auto found = timings_.find(name);
  return found != timings_.end() ? found->second : std::vector<Timing>{};
}

Spread spread(std::vector<double> values, int decimals) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // Of 1, 2, 4, 9 the median is 3.
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back(), decimals};
}

std::ostream& operator<<(std::ostream& out, const Spread& spread) {
  return out << std::fixed << std::setprecision(spread.decimals) << spread.min << " / "
             << spread.median << " / " << spread.max;
}

int judge(std::ostream& out, const std::string& label, double ratio, double budget,
          BudgetMode mode) {
  // A budget of 3 allows 6 in gross mode; a ratio equal to the limit passes.
  const double limit = mode == BudgetMode::gross ? 2 * budget : budget;
  const bool past = ratio > limit;
  out << std::fixed << std::setprecision(2) << label << ": " << ratio << "x, budget " << budget
      << "x";
  switch (mode) {
    case BudgetMode::strict:
      out << (past ? ": PAST THE BUDGET\n" : ": within\n");
      return past ? 1 : 0;
    case BudgetMode::gross:
      out << " (gross check, fails past " << limit << "x)"
          << (past ? ": PAST THE LIMIT\n" : ": within\n");
      return past ? 1 : 0;
    case BudgetMode::report:
      out << " (figures only, not checked)\n";
      return 0;
  }
  return 0;
}

}  // namespace seulgi
