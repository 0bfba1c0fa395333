// One copy of a program that logs a session, for the tests that race several copies or kill one:
// says it is ready with a byte on READY_FD, waits until its gate (a pipe's read end, inherited)
// reaches its end, then finishes one session into FOLDER. Exits 0 when the record reached the
// file. Usage: session_log_writer FOLDER READY_FD GATE_FD WRITER
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "shared_session_logger.hpp"

int main(int argc, char** argv) {
  using namespace seulgi;
  if (argc != 5) {
    return 2;
  }
  const int ready = std::stoi(argv[2]);
  const int gate = std::stoi(argv[3]);
  const int writer = std::stoi(argv[4]);
  char byte = 'r';
  if (::write(ready, &byte, 1) != 1 || ::read(gate, &byte, 1) != 0) {
    return 2;
  }
  SessionLoggerOptions options;
  options.log_dir = argv[1];
  options.clock = [writer] {
    using namespace std::chrono;
    return local_days{year{2025} / March / 14} + hours{18} + minutes{writer};
  };
  options.errors = [](std::string_view) {};
  SessionLogger log("tollen_50_everyday_problem_solving", options);
  log.start();
  log.increment("correct_actions", writer);
  log.finish("stopped");
  return log.pending_count() == 0 ? 0 : 1;
}
