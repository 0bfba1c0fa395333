// The daily practice played through the game as a person plays it: by keys and by presses, its
// feedback waiting for "다음", left and resumed, and the rows it leaves in both record files.
#include "game/practice_mode.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/practice_file.hpp"
#include "tests/csv_rows_json.hpp"
#include "tests/game_fixture.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

using S = GameState;

const std::string PRACTICE_FILE = practice_game_key() + "_sessions.csv";

// The named columns of a CSV file's records, as Python's csv module reads them.
std::optional<std::string> columns(const std::filesystem::path& file,
                                   const std::vector<std::string>& names) {
  std::vector<std::string> args{file.string()};
  args.insert(args.end(), names.begin(), names.end());
  return run_python_tool("csv_columns.py", args);
}

const PracticeView& view(GameFixture& fixture) {
  return fixture.game->practice_screen.view;
}

int wrong_of(GameFixture& fixture) {
  return view(fixture).right_index == 0 ? 1 : 0;
}

// Answers the question on screen with the option at `index`, moving the focus there by keys.
void answer_by_keys(GameFixture& fixture, int index, Key key = Key::Space) {
  for (int i = 0; i < index; ++i) {
    fixture.press(Key::Down);
  }
  fixture.press(key);
}

// What an answers row holds of the question on screen and the option pressed.
std::vector<std::string> practice_row(GameFixture& fixture, int index) {
  const std::string id = [&] {
    for (const BankItem& item : BANK) {
      if (item.q == view(fixture).prompt) {
        return std::string(item.id);
      }
    }
    return std::string();
  }();
  const BankItem* item = nullptr;
  for (const BankItem& candidate : BANK) {
    if (candidate.id == id) {
      item = &candidate;
    }
  }
  return {"practice",
          id,
          id.substr(0, id.find('-')),
          std::to_string(item != nullptr ? item->grade : 0),
          std::to_string(view(fixture).options.size()),
          view(fixture).options[static_cast<std::size_t>(index)],
          index == view(fixture).right_index ? "right" : "wrong"};
}

const std::vector<std::string> ROW_COLUMNS{"mode",    "item",   "domain", "grade",
                                           "options", "chosen", "result"};

// The practice's session rows: status, right, wrong, score.
std::optional<std::string> session_rows(GameFixture& fixture) {
  return columns(fixture.log_dir() / PRACTICE_FILE,
                 {"status", "correct_actions", "wrong_actions", "score"});
}

TEST(PracticeFlow, PlayedByKeysWithFeedbackThatWaitsForNext) {
  GameFixture fixture({.practice_length = 6});
  ChoiceGame& game = *fixture.game;
  fixture.press(Key::P);
  ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
  EXPECT_EQ(view(fixture).progress, "6문제 중 1번째");
  // The first session starts with three options.
  EXPECT_EQ(view(fixture).options.size(), 3u);
  EXPECT_FALSE(game.focus_visible);

  Rows answers;
  int right = 0;
  for (int question = 1; question <= 6; ++question) {
    ASSERT_EQ(game.state, S::PRACTICE_QUESTION) << question;
    EXPECT_EQ(view(fixture).progress, "6문제 중 " + std::to_string(question) + "번째");
    // The second answer is wrong on purpose, the others right.
    const int index = question == 2 ? wrong_of(fixture) : view(fixture).right_index;
    answers.push_back(practice_row(fixture, index));
    right += index == view(fixture).right_index ? 1 : 0;
    answer_by_keys(fixture, index, question % 2 == 0 ? Key::Return : Key::Space);
    ASSERT_EQ(game.state, S::PRACTICE_ANSWERED);
    EXPECT_EQ(game.answered_index, index);
    EXPECT_TRUE(game.focus_visible) << "the ring on 다음 after a key";
    if (question == 2) {
      EXPECT_FALSE(view(fixture).answered_right);
      const std::string answer = view(fixture).options[view(fixture).right_index];
      EXPECT_EQ(view(fixture).verdict, "알맞은 방법: " + answer);
    } else {
      EXPECT_TRUE(view(fixture).answered_right);
    }
    EXPECT_FALSE(view(fixture).reason.empty());
    // Ten seconds of frames after the wrong answer, one after the others: nothing moves on by
    // itself, and no key but Space or Enter does.
    for (int frame = 0; frame < (question == 2 ? 600 : 60); ++frame) {
      fixture.frame();
    }
    fixture.press(Key::Down);
    fixture.press(Key::I);
    EXPECT_EQ(game.state, S::PRACTICE_ANSWERED);
    EXPECT_EQ(view(fixture).progress, "6문제 중 " + std::to_string(question) + "번째");
    fixture.press(question % 2 == 0 ? Key::Space : Key::Return);
  }
  ASSERT_EQ(game.state, S::PRACTICE_SUMMARY);
  const std::vector<std::string>& summary = game.practice_screen.summary;
  ASSERT_GE(summary.size(), 2u);
  EXPECT_EQ(summary.front(), "6문제 중 " + std::to_string(right) + "문제를 맞혔습니다.");
  // The missed item is the one to remember, with its right answer.
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_EQ(summary[3].rfind("알맞은 방법: ", 0), 0u) << summary[3];
  fixture.press(Key::Space);
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_FALSE(practice_can_resume(game)) << "a finished run is not resumed";

  EXPECT_EQ(columns(fixture.log_dir() / "answers.csv", ROW_COLUMNS), to_json(answers));
  EXPECT_EQ(session_rows(fixture), to_json({{"completed", std::to_string(right),
                                             std::to_string(6 - right), std::to_string(right)}}));
  EXPECT_FALSE(std::filesystem::exists(fixture.log_dir() / SESSION_FILE))
      << "the game's session file has no practice row";
}

TEST(PracticeFlow, PlayedByPressesOnTheDesktop) {
  GameFixture fixture({.practice_length = 6});
  ChoiceGame& game = *fixture.game;
  fixture.frame();
  const Rect start = practice_menu_rects(game.display, false).start;
  const auto press = [&](Point at) {
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, at.x, at.y}});
  };
  press({start.centerx(), start.centery()});
  ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
  for (int question = 1; question <= 6; ++question) {
    const int index = question == 3 ? wrong_of(fixture) : view(fixture).right_index;
    // A press between the board and the first answer answers nothing.
    press({game.option_rects[0].centerx(), game.option_rects[0].y - 4});
    EXPECT_EQ(game.state, S::PRACTICE_QUESTION);
    const Rect option = game.option_rects[static_cast<std::size_t>(index)];
    press({option.centerx(), option.centery()});
    ASSERT_EQ(game.state, S::PRACTICE_ANSWERED);
    EXPECT_FALSE(game.focus_visible) << "no ring after a press";
    // Another answer pressed now changes nothing; only 다음 goes on.
    const Rect other = game.option_rects[static_cast<std::size_t>(index == 0 ? 1 : 0)];
    press({other.centerx(), other.centery()});
    EXPECT_EQ(game.answered_index, index);
    const Rect next = game.practice_screen.layout.next;
    EXPECT_TRUE(game.board_rect.contains(next.x, next.y));
    fixture.frame({FingerDownEvent{(next.centerx() + 0.5) / 1440, (next.centery() + 0.5) / 900}});
  }
  ASSERT_EQ(game.state, S::PRACTICE_SUMMARY);
  // Only the summary's button leaves it.
  press({10, 10});
  EXPECT_EQ(game.state, S::PRACTICE_SUMMARY);
  const Rect back = game.practice_screen.summary_layout.button;
  press({back.centerx(), back.centery()});
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_EQ(session_rows(fixture), to_json({{"completed", "5", "1", "5"}}));
}

// The menu's buttons: the length cycles 6, 12, 20 and is kept; the start, Space, Enter and a
// press elsewhere still do what they did.
TEST(PracticeMenu, TheLengthButtonAndTheGameStillStartedAsBefore) {
  std::vector<int> kept;
  GameFixture fixture({.keep_practice_length = [&](int length) { kept.push_back(length); }});
  ChoiceGame& game = *fixture.game;
  const Rect length = practice_menu_rects(game.display, false).length;
  for (int i = 0; i < 3; ++i) {
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, length.centerx(), length.centery()}});
    EXPECT_EQ(game.state, S::MENU);
  }
  EXPECT_EQ(kept, (std::vector<int>{20, 6, 12}));
  EXPECT_EQ(game.practice_length, 12);
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, 720, 450}});
  EXPECT_EQ(game.state, S::PLAYING) << "the middle of the menu starts the game";
}

// Esc in a question or in its feedback goes to the menu with the run kept; "이어서 하기" (R, or
// its button) takes it up at the question where it stopped, its answer still shown if it had
// one. Each part of the session has its own row, the counts summing to the answers given.
TEST(PracticeResume, AfterEscAtTheQuestionWhereItStopped) {
  GameFixture fixture({.practice_length = 6});
  ChoiceGame& game = *fixture.game;
  fixture.press(Key::P);
  answer_by_keys(fixture, view(fixture).right_index);
  fixture.press(Key::Space);
  answer_by_keys(fixture, wrong_of(fixture));
  // Left with the feedback of question 2 on screen.
  const PracticeView left = view(fixture);
  fixture.press(Key::Escape);
  ASSERT_EQ(game.state, S::MENU);
  EXPECT_TRUE(practice_can_resume(game));
  EXPECT_EQ(session_rows(fixture), to_json({{"stopped", "1", "1", "1"}}));

  const Rect resume = practice_menu_rects(game.display, true).resume;
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, resume.centerx(), resume.centery()}});
  ASSERT_EQ(game.state, S::PRACTICE_ANSWERED);
  EXPECT_EQ(view(fixture).progress, left.progress);
  EXPECT_EQ(view(fixture).options, left.options);
  EXPECT_EQ(view(fixture).answered, left.answered);
  EXPECT_EQ(view(fixture).verdict, left.verdict);
  fixture.press(Key::Space);
  ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
  EXPECT_EQ(view(fixture).progress, "6문제 중 3번째");
  const PracticeView asked = view(fixture);
  fixture.press(Key::Escape);
  fixture.press(Key::R);
  ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
  EXPECT_EQ(view(fixture).prompt, asked.prompt);
  EXPECT_EQ(view(fixture).options, asked.options);
  while (game.state != S::PRACTICE_SUMMARY) {
    if (game.state == S::PRACTICE_QUESTION) {
      answer_by_keys(fixture, view(fixture).right_index);
    } else {
      fixture.press(Key::Return);
    }
  }
  fixture.press(Key::Escape);
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_FALSE(practice_can_resume(game));
  // The summary counts the whole session; the rows each their own part.
  EXPECT_EQ(session_rows(fixture), to_json({{"stopped", "1", "1", "1"},
                                            {"stopped", "0", "0", "0"},
                                            {"completed", "4", "0", "4"}}));
  EXPECT_EQ(game.practice_screen.summary.front(), "6문제 중 5문제를 맞혔습니다.");
}

// A run left by closing the window, or by the program dying without a word, is taken up by the
// next start on the same store and folder.
TEST(PracticeResume, AfterTheWindowClosedOrACrash) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("seulgi_practice_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "window closed");
    std::filesystem::remove_all(folder);
    const auto setup = [&] {
      return FixtureSetup{
          .logger = [&](SessionLoggerOptions& options) { options.log_dir = folder / "logs"; },
          .practice_length = 6,
          .practice_store = std::make_shared<PracticeFile>(folder / "data" / "practice.txt",
                                                           folder / "logs" / "answers.csv"),
      };
    };
    PracticeView asked;
    {
      GameFixture first(setup());
      first.press(Key::P);
      answer_by_keys(first, view(first).right_index);
      first.press(Key::Space);
      answer_by_keys(first, view(first).right_index);
      first.press(Key::Space);
      asked = view(first);
      if (crash) {
        first.game.reset();
      } else {
        EXPECT_FALSE(first.frame({QuitEvent{}}));
      }
    }
    GameFixture second(setup());
    ChoiceGame& game = *second.game;
    EXPECT_TRUE(practice_can_resume(game));
    second.press(Key::R);
    ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
    EXPECT_EQ(view(second).progress, "6문제 중 3번째");
    EXPECT_EQ(view(second).prompt, asked.prompt);
    EXPECT_EQ(view(second).options, asked.options);
    second.press(Key::Escape);
    // The window closed: its part's row. A crash writes none; the answers are all there.
    const std::vector<std::vector<std::string>> parts =
        crash ? Rows{{"stopped", "0", "0", "0"}}
              : Rows{{"stopped", "2", "0", "2"}, {"stopped", "0", "0", "0"}};
    EXPECT_EQ(columns(folder / "logs" / PRACTICE_FILE,
                      {"status", "correct_actions", "wrong_actions", "score"}),
              to_json(parts));
    EXPECT_EQ(columns(folder / "logs" / "answers.csv", {"mode", "result"}),
              to_json({{"practice", "right"}, {"practice", "right"}}));
  }
  std::filesystem::remove_all(folder);
}

// A state file that is lost or damaged is put together again from answers.csv: the items asked
// before count as seen.
TEST(PracticeResume, AStateLostIsRebuiltFromTheAnswers) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("seulgi_rebuilt_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const auto setup = [&] {
    return FixtureSetup{
        .logger = [&](SessionLoggerOptions& options) { options.log_dir = folder / "logs"; },
        .practice_length = 6,
        .practice_store = std::make_shared<PracticeFile>(folder / "data" / "practice.txt",
                                                         folder / "logs" / "answers.csv"),
    };
  };
  PracticeState played;
  {
    GameFixture first(setup());
    first.press(Key::P);
    while (first.game->state != S::PRACTICE_SUMMARY) {
      if (first.game->state == S::PRACTICE_QUESTION) {
        answer_by_keys(first, wrong_of(first));
      } else {
        first.press(Key::Space);
      }
    }
    played = first.game->practice().state();
  }
  for (const std::string damage : {"", "garbage\n"}) {
    if (damage.empty()) {
      std::filesystem::remove(folder / "data" / "practice.txt");
    } else {
      std::ofstream(folder / "data" / "practice.txt", std::ios::binary) << damage;
    }
    GameFixture second(setup());
    const PracticeState& rebuilt = second.game->practice().state();
    EXPECT_EQ(rebuilt.items, played.items);
    EXPECT_EQ(rebuilt.staircase, played.staircase);
    EXPECT_FALSE(rebuilt.run);
  }
  std::filesystem::remove_all(folder);
}

// The specified game's answers have their rows too, beside its unchanged session file.
TEST(PracticeRecords, TheGamesAnswersInTheAnswersFile) {
  GameFixture fixture;
  fixture.press(Key::Space);
  Rows expected;
  for (int i = 0; i < 3; ++i) {
    const Trial& trial = *fixture.game->level_manager.get_current_trial();
    int number = 0;
    for (std::size_t s = 0; s < SITUATIONS.size(); ++s) {
      if (SITUATIONS[s].q == trial.prompt) {
        number = static_cast<int>(s) + 1;
      }
    }
    const bool right = i != 1;
    const int chosen = right ? trial.correct_index : (trial.correct_index == 0 ? 1 : 0);
    expected.push_back({"game", std::to_string(number), "", "", "3",
                        trial.options[static_cast<std::size_t>(chosen)],
                        right ? "right" : "wrong"});
    fixture.answer(right);
  }
  fixture.press(Key::Escape);
  EXPECT_EQ(columns(fixture.log_dir() / "answers.csv", ROW_COLUMNS), to_json(expected));
  // Each row names the session it belongs to, as the session file has it.
  const auto started = columns(fixture.log_dir() / SESSION_FILE, {"started_at"});
  ASSERT_TRUE(started);
  const std::string at = started->substr(3, 19);
  EXPECT_EQ(columns(fixture.log_dir() / "answers.csv", {"session_started_at"}),
            to_json({{at}, {at}, {at}}));
  EXPECT_EQ(fixture.statuses(), std::vector<std::string>{"stopped"});
}

}  // namespace

}  // namespace seulgi

namespace seulgi {

namespace {

// The browser build: the page's words start, resume and size the practice; the question is a
// play state whose texts the page sets, "다음" drawn on the canvas and pressed through it; the
// summary is a dialog.
TEST(PracticeInTheBrowser, WordsBlocksAndTheSummaryDialog) {
  GameFixture web(FixtureSetup{.platform = "emscripten", .overlay = true});
  ChoiceGame& game = *web.game;
  web.frame();
  // The two keys after all that were there before.
  EXPECT_TRUE(web.last_state().ends_with(R"("practiceResume": false, "practiceLength": 12})"))
      << web.last_state();
  // The length words act on the menu only, and only with a length the menu offers.
  for (const std::string word : {"practice_length_20", "practice_length_7", "practice_length_6"}) {
    web.act(word);
  }
  EXPECT_EQ(game.practice_length, 6);
  EXPECT_TRUE(web.last_state().ends_with(R"("practiceLength": 6})"));
  web.act("practice_resume");
  EXPECT_EQ(game.state, S::MENU) << "nothing to resume yet";

  web.act("practice");
  ASSERT_EQ(game.state, S::PRACTICE_QUESTION);
  StatePayload payload = _build_payload(game);
  EXPECT_FALSE(payload.menuVisible);
  EXPECT_TRUE(payload.hudVisible);
  EXPECT_FALSE(payload.blockPointer) << "the canvas takes the presses";
  EXPECT_EQ(payload.leftLines, (std::vector<std::string>{"오늘의 연습", "6문제 중 1번째"}));
  EXPECT_EQ(payload.centerLine, "가장 알맞은 방법을 골라 주세요.");
  // The question and its options as text blocks; the canvas draws no text.
  const auto blocks = [&] { return game._build_web_content_blocks(); };
  ASSERT_EQ(blocks().size(), 1 + view(web).options.size());
  EXPECT_EQ(blocks()[0].text, view(web).prompt);
  EXPECT_EQ(blocks()[1].text, view(web).options[0]);
  // The page's words on a question do nothing.
  web.act("start");
  web.act("practice");
  web.act("menu");
  EXPECT_EQ(game.state, S::PRACTICE_QUESTION);

  const int wrong = wrong_of(web);
  const Rect option = game.option_rects[static_cast<std::size_t>(wrong)];
  web.frame({MouseButtonDownEvent{MouseButton::Left, option.centerx(), option.centery()}});
  ASSERT_EQ(game.state, S::PRACTICE_ANSWERED);
  std::vector<std::string> texts;
  for (const ContentBlock& block : blocks()) {
    texts.push_back(block.text);
  }
  const std::string right = view(web).options[view(web).right_index];
  EXPECT_EQ(texts[0], "알맞은 방법: " + right);
  EXPECT_EQ(texts[1], view(web).reason);
  EXPECT_EQ(texts[2], "다음");
  EXPECT_EQ(texts.size(), 3 + view(web).options.size());

  // Left by the page (a reload, a closed tab): the row stopped, the run offered again.
  _back_to_menu(game);
  web.frame();
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_TRUE(_build_payload(game).practiceResume);
  web.act("practice_resume");
  ASSERT_EQ(game.state, S::PRACTICE_ANSWERED);
  while (game.state != S::PRACTICE_SUMMARY) {
    if (game.state == S::PRACTICE_QUESTION) {
      const Rect pick = game.option_rects[static_cast<std::size_t>(view(web).right_index)];
      web.frame({MouseButtonDownEvent{MouseButton::Left, pick.centerx(), pick.centery()}});
    } else {
      const Rect next = game.practice_screen.layout.next;
      web.frame({MouseButtonDownEvent{MouseButton::Left, next.centerx(), next.centery()}});
    }
  }
  payload = _build_payload(game);
  EXPECT_TRUE(payload.modalVisible);
  EXPECT_TRUE(payload.blockPointer);
  EXPECT_FALSE(payload.hudVisible);
  EXPECT_EQ(payload.dialog.modalKicker, "오늘의 연습");
  EXPECT_EQ(payload.dialog.modalTitle, "오늘의 연습을 마쳤습니다.");
  EXPECT_EQ(payload.dialog.modalLines, game.practice_screen.summary);
  EXPECT_EQ(payload.dialog.modalLines.front(), "6문제 중 5문제를 맞혔습니다.");
  EXPECT_EQ(payload.dialog.primaryAction, "menu");
  EXPECT_EQ(payload.dialog.primaryLabel, "처음 화면으로");
  EXPECT_EQ(payload.dialog.secondaryAction, "");
  web.act("menu");
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_EQ(session_rows(web), to_json({{"stopped", "0", "1", "0"}, {"completed", "5", "0", "5"}}));
}

}  // namespace

}  // namespace seulgi

namespace seulgi {

namespace {

// The seconds to answer run from the question appearing to the press, on the logger's clock, in
// both modes.
TEST(PracticeRecords, SecondsFromTheQuestionAppearingToThePress) {
  auto now = std::make_shared<LocalTime>(
      std::chrono::local_days{std::chrono::year{2026} / std::chrono::December / 19} +
      std::chrono::hours{9});
  GameFixture fixture(FixtureSetup{
      .logger = [now](SessionLoggerOptions& options) { options.clock = [now] { return *now; }; },
      .practice_length = 6});
  using std::chrono::milliseconds;
  fixture.press(Key::P);
  *now += milliseconds{4'240};
  fixture.press(Key::Space);
  fixture.press(Key::Space);
  *now += milliseconds{61'000};
  fixture.press(Key::Space);
  fixture.press(Key::Escape);
  fixture.press(Key::Space);
  *now += milliseconds{750};
  fixture.press(Key::Space);
  fixture.press(Key::Escape);
  EXPECT_EQ(columns(fixture.log_dir() / "answers.csv", {"answered_at", "mode", "seconds"}),
            to_json({{"2026-12-19T09:00:04", "practice", "4.2"},
                     {"2026-12-19T09:01:05", "practice", "61.0"},
                     {"2026-12-19T09:01:05", "game", "0.8"}}));
}

// A bank whose items come when the test says: the browser's, fetched at the first ask.
class LateBank : public QuestionBank {
 public:
  Items ask() override {
    ++asks;
    return arrived;
  }
  std::span<const BankItem> items() const override {
    return arrived == Items::here ? std::span<const BankItem>(BANK) : std::span<const BankItem>();
  }

  Items arrived = Items::coming;
  int asks = 0;
};

const std::string UNAVAILABLE = "지금은 연습을 시작할 수 없습니다. 잠시 뒤에 다시 눌러 주세요.";

// A start or a resume pressed while the bank's items are on their way waits on the menu, with
// no row written, and goes on by itself once they come; leaving the menu meanwhile forgets it.
TEST(PracticeBankLate, TheStartOrTheResumeWaitsForTheItems) {
  for (const bool resuming : {false, true}) {
    auto bank = std::make_shared<LateBank>();
    bank->arrived = resuming ? QuestionBank::Items::here : QuestionBank::Items::coming;
    GameFixture fixture({.practice_length = 6, .question_bank = bank});
    ChoiceGame& game = *fixture.game;
    if (resuming) {
      // One question answered and gone on from, so that a resume is told from a new start.
      fixture.press(Key::P);
      fixture.press(Key::Space);
      fixture.press(Key::Space);
      fixture.press(Key::Escape);
      ASSERT_TRUE(practice_can_resume(game));
      bank->arrived = QuestionBank::Items::coming;
    }
    const std::optional<std::string> rows = session_rows(fixture);
    fixture.press(resuming ? Key::R : Key::P);
    for (int i = 0; i < 3; ++i) {
      fixture.frame();
      ASSERT_EQ(game.state, S::MENU) << resuming;
    }
    EXPECT_EQ(session_rows(fixture), rows) << "no row before the items are here";
    EXPECT_EQ(game.practice_screen.unavailable, "");
    bank->arrived = QuestionBank::Items::here;
    fixture.frame();
    ASSERT_EQ(game.state, S::PRACTICE_QUESTION) << resuming;
    EXPECT_EQ(view(fixture).progress, resuming ? "6문제 중 2번째" : "6문제 중 1번째")
        << "where it stopped, or the first";

    // Pressed again while they are away, then the game started instead: nothing waits any more.
    fixture.press(Key::Escape);
    bank->arrived = QuestionBank::Items::coming;
    fixture.press(Key::P);
    fixture.press(Key::Space);
    ASSERT_EQ(game.state, S::PLAYING);
    bank->arrived = QuestionBank::Items::here;
    fixture.frame();
    EXPECT_EQ(game.state, S::PLAYING) << resuming;
    EXPECT_FALSE(game.practice_screen.waiting);
  }
}

// Items that cannot be had: the menu says so in the browser's toast (and above the desktop's
// title), the game starts as ever, the line goes with the menu, and the next press asks again.
TEST(PracticeBankLate, ItemsThatCannotBeHadAreSaidOnTheMenu) {
  auto bank = std::make_shared<LateBank>();
  bank->arrived = QuestionBank::Items::unavailable;
  GameFixture web(FixtureSetup{.platform = "emscripten", .overlay = true, .question_bank = bank});
  ChoiceGame& game = *web.game;
  web.frame();
  EXPECT_TRUE(web.last_state().find(R"("toastText": "")") != std::string::npos);
  web.act("practice");
  EXPECT_EQ(game.state, S::MENU);
  EXPECT_EQ(game.practice_screen.unavailable, UNAVAILABLE);
  EXPECT_EQ(_build_payload(game).toastText, UNAVAILABLE);
  EXPECT_TRUE(_build_payload(game).menuVisible);
  web.frame();
  EXPECT_EQ(game.state, S::MENU) << "nothing waits for items that did not come";

  web.act("start");
  ASSERT_EQ(game.state, S::PLAYING) << "the game starts as ever";
  EXPECT_EQ(game.practice_screen.unavailable, "");
  web.press(Key::Escape);
  ASSERT_EQ(game.state, S::MENU);
  EXPECT_EQ(_build_payload(game).toastText, "");

  const int asks = bank->asks;
  bank->arrived = QuestionBank::Items::here;
  web.act("practice");
  EXPECT_EQ(bank->asks, asks + 1);
  EXPECT_EQ(game.state, S::PRACTICE_QUESTION);
  EXPECT_EQ(_build_payload(game).toastText, "");

  // The desktop's menu, with a bank like that, says it too and draws on.
  auto lost = std::make_shared<LateBank>();
  lost->arrived = QuestionBank::Items::unavailable;
  GameFixture desktop({.question_bank = lost});
  desktop.press(Key::P);
  EXPECT_EQ(desktop.game->state, S::MENU);
  EXPECT_EQ(desktop.game->practice_screen.unavailable, UNAVAILABLE);
  EXPECT_TRUE(desktop.frame());
}

}  // namespace

}  // namespace seulgi
