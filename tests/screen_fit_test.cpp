// Every screen of the desktop game at sizes across the range the game allows, drawn with the real
// built-in face: each button within reach, each text's ink inside the box that holds it, and no
// two texts' ink on the same pixel but for the feedback message, which lies over the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/answer_mark.hpp"
#include "tests/builtin_faces.hpp"
#include "tests/game_fixture.hpp"
#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

// What a rendered image shows, found again from a copy of it (the drawing record copies images).
class ImageTexts {
 public:
  void remember(const TextImage& image, std::string_view text) { texts_[key(image)] = text; }
  std::optional<std::string> text_of(const TextImage& image) const {
    const auto found = texts_.find(key(image));
    return found == texts_.end() ? std::nullopt : std::optional<std::string>(found->second);
  }

 private:
  static std::string key(const TextImage& image) {
    std::ostringstream key;
    key << image.width << 'x' << image.height << ' ' << int{image.color.r} << ','
        << int{image.color.g} << ',' << int{image.color.b} << ' '
        << std::hash<std::string_view>{}(std::string_view(
               reinterpret_cast<const char*>(image.alpha.data()), image.alpha.size()));
    return key.str();
  }
  std::map<std::string, std::string> texts_;
};

// The real face, remembering the text of every image it renders.
class TextKeepingFace : public FontFace {
 public:
  TextKeepingFace(std::unique_ptr<FontFace> face, ImageTexts& texts)
      : face_(std::move(face)), texts_(texts) {}
  int size() const override { return face_->size(); }
  int measure(std::string_view text) const override { return face_->measure(text); }
  int line_skip() const override { return face_->line_skip(); }
  std::shared_ptr<const TextImage> render(std::string_view text, Color color) override {
    auto image = face_->render(text, color);
    texts_.remember(*image, text);
    return image;
  }

 private:
  std::unique_ptr<FontFace> face_;
  ImageTexts& texts_;
};

// One drawn text: the pixels its image inks on the screen, and their bounding box.
struct InkedText {
  std::string text;
  std::vector<Point> pixels;
  Rect box;
};

// A box on the screen and the texts it should hold, in drawing order.
struct Holder {
  std::string name;
  Rect box;
  std::vector<std::string> texts;
};

std::vector<std::string> words_of(const std::vector<std::string>& texts) {
  std::vector<std::string> words;
  for (const auto& text : texts) {
    std::istringstream in(text);
    for (std::string word; in >> word;) {
      words.push_back(word);
    }
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) {
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

class ScreenFit {
 public:
  explicit ScreenFit(ScreenSize size, TextSize text_size = TextSize::NORMAL)
      : size_(size),
        fixture_({.screen = size,
                  .faces =
                      [this](int font_size) {
                        return std::make_unique<TextKeepingFace>(builtin_face(font_size), texts_);
                      },
                  .text_size = text_size}),
        game_(*fixture_.game) {}

  ChoiceGame& game() { return game_; }
  std::string text(std::string_view key) const { return game_.language_manager.get_text(key); }

  // Shows `situation` with its right answer and its longest wrong ones, as question 4 of the
  // level that has that many options, with 3 points so far.
  void show(const Situation& situation, int options) {
    game_.start_level(options == 3 ? 0 : TOTAL_LEVELS - 1);
    std::vector<std::string> wrong(situation.wrong.begin(), situation.wrong.end());
    std::sort(wrong.begin(), wrong.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::string> shown{std::string(situation.answer)};
    shown.insert(shown.end(), wrong.begin(), wrong.begin() + (options - 1));
    LevelManager& levels = game_.level_manager;
    levels.trials[0] = Trial(std::string(situation.q), std::string(situation.answer), shown);
    levels.current_trial_index = TRIALS_PER_LEVEL - 1;
    levels.score = 3;
    game_.feedback_timer = 0;
    game_._prepare_trial();
  }

  // Draws one frame and checks it against the holders. A feedback `message` must lie inside the
  // message box, and may lie over other texts. Returns what went wrong, one finding a line.
  std::string check(std::vector<Holder> holders,
                    const std::optional<std::string>& message = std::nullopt) {
    std::vector<DrawCommand> commands;
    game_.screen.record_into(&commands);
    game_.draw();
    game_.screen.record_into(nullptr);

    std::ostringstream findings;
    if (message) {
      std::optional<Rect> message_box;
      for (const DrawCommand& command : commands) {
        if (command.kind == DrawCommand::Kind::outline_rounded_rect && command.width == 3 &&
            (command.color == COLORS.SUCCESS || command.color == COLORS.ERROR)) {
          message_box = command.rect;
        }
      }
      if (!message_box) {
        return "no message box\n";
      }
      for (std::size_t i = 0; i < game_.option_rects.size(); ++i) {
        const Rect& a = *message_box;
        const Rect& b = game_.option_rects[i];
        if (a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom()) {
          findings << "the message box covers answer " << i + 1 << "\n";
        }
      }
      holders.insert(holders.begin(), {"message box", message_box->inflate(-6, -6), {*message}});
    }
    std::vector<InkedText> inked;
    for (const DrawCommand& command : commands) {
      if (command.kind != DrawCommand::Kind::blit_text) {
        continue;
      }
      // The answers' marks are shapes, no text.
      const int side = command.image->width;
      if (*command.image == *answer_mark_symbol(AnswerMark::RIGHT, side) ||
          *command.image == *answer_mark_symbol(AnswerMark::WRONG, side)) {
        continue;
      }
      const std::optional<std::string> text = texts_.text_of(*command.image);
      if (!text) {
        findings << "an image of no known text\n";
        continue;
      }
      InkedText ink{*text, {}, {}};
      const TextImage& image = *command.image;
      int left = INT_MAX;
      int top = INT_MAX;
      int right = INT_MIN;
      int bottom = INT_MIN;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (image.alpha[static_cast<std::size_t>(y) * image.width + x] != 0) {
            const Point p{command.rect.x + x, command.rect.y + y};
            ink.pixels.push_back(p);
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x + 1);
            bottom = std::max(bottom, p.y + 1);
          }
        }
      }
      if (!ink.pixels.empty()) {
        ink.box = {left, top, right - left, bottom - top};
        inked.push_back(std::move(ink));
      }
    }

    // Each text to the first box that holds all its ink (the message only to its own box); each
    // box's words as they should be.
    std::vector<std::vector<std::string>> held(holders.size());
    for (const InkedText& ink : inked) {
      const bool is_message = message && ink.text == *message;
      bool placed = false;
      const std::size_t first = message && !is_message ? 1 : 0;
      const std::size_t end = is_message ? 1 : holders.size();
      for (std::size_t h = first; h < end && !placed; ++h) {
        const Rect& box = holders[h].box;
        if (box.x <= ink.box.x && box.y <= ink.box.y && ink.box.right() <= box.right() &&
            ink.box.bottom() <= box.bottom()) {
          held[h].push_back(ink.text);
          placed = true;
        }
      }
      if (!placed) {
        findings << "\"" << ink.text << "\" inks " << to_text(ink.box) << ", outside every box\n";
      }
    }
    for (std::size_t h = 0; h < holders.size(); ++h) {
      const std::string want = joined(words_of(holders[h].texts));
      const std::string got = joined(words_of(held[h]));
      if (want != got) {
        findings << holders[h].name << " " << to_text(holders[h].box) << " holds \"" << got
                 << "\", not \"" << want << "\"\n";
      }
    }

    // No pixel inked by two texts.
    std::vector<int> owner(static_cast<std::size_t>(size_.width) * size_.height, -1);
    for (std::size_t i = 0; i < inked.size(); ++i) {
      if (message && inked[i].text == *message) {
        continue;
      }
      std::optional<std::size_t> overlapped;
      for (const Point& p : inked[i].pixels) {
        if (p.x < 0 || p.y < 0 || p.x >= size_.width || p.y >= size_.height) {
          continue;
        }
        int& cell = owner[static_cast<std::size_t>(p.y) * size_.width + p.x];
        if (cell >= 0 && static_cast<std::size_t>(cell) != i) {
          overlapped = static_cast<std::size_t>(cell);
        }
        cell = static_cast<int>(i);
      }
      if (overlapped) {
        findings << "\"" << inked[i].text << "\" inks over \"" << inked[*overlapped].text << "\"\n";
      }
    }
    return findings.str();
  }

  Rect window() const { return {0, 0, size_.width, size_.height}; }

  // The boxes of the play screen: the header, the board, each answer, inside their outlines.
  std::vector<Holder> play_holders() {
    const LevelInfo info = game_.level_manager.get_level_info();
    const Trial& trial = *game_.level_manager.get_current_trial();
    std::vector<Holder> holders{
        {"header",
         Rect{20, 16, size_.width - 40, game_.display.header_height()}.inflate(-4, -4),
         {text("level") + " " + std::to_string(info.level),
          text("question") + " " + std::to_string(info.question) + " / " +
              std::to_string(info.total_questions),
          text("pick_answer"), text("score") + " " + std::to_string(info.score)}},
        {"board", game_.board_rect.inflate(-4, -4), {trial.prompt}},
    };
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
      holders.push_back({"answer " + std::to_string(i + 1),
                         game_.option_rects[i].inflate(-6, -6),
                         {trial.options[i]}});
    }
    return holders;
  }

  // Every answer button wholly inside the window with 8 pixels to spare, and 64 or more tall.
  std::string check_buttons() const {
    std::ostringstream findings;
    for (const Rect& r : game_.option_rects) {
      if (r.x < 8 || r.y < 8 || r.right() > size_.width - 8 || r.bottom() > size_.height - 8 ||
          r.h < 64) {
        findings << "button " << to_text(r) << " out of reach\n";
      }
    }
    return findings.str();
  }

 private:
  ScreenSize size_;
  ImageTexts texts_;
  GameFixture fixture_;
  ChoiceGame& game_;
};

const ScreenSize SIZES[] = {{1100, 740}, {1306, 740}, {1220, 768}, {1100, 900},
                            {1280, 800}, {1440, 810}, {1440, 900}};

std::vector<std::string> guide_texts(ScreenFit& fit) {
  std::vector<std::string> texts{fit.text("license_title")};
  std::istringstream lines{std::string(LICENSE_TEXT)};
  for (std::string line; std::getline(lines, line);) {
    texts.push_back(line);
  }
  texts.push_back(fit.text("press_esc"));
  return texts;
}

}  // namespace

TEST(ScreenFit, ScreensWithoutAnswers) {
  for (const ScreenSize size : SIZES) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ScreenFit fit(size);
    ChoiceGame& game = fit.game();
    const LanguageManager& lang = game.language_manager;

    EXPECT_EQ(fit.check({{"text size button",
                          game._text_size_button_rect().inflate(-6, -6),
                          {fit.text("text_size_normal")}},
                         {"window",
                          fit.window(),
                          {lang.get_title(), lang.get_subtitle(), fit.text("press_space"),
                           fit.text("controls"), fit.text("press_i")}}}),
              "")
        << "menu";

    game.state = GameState::LICENSE;
    game.license_scroll_offset = 0;
    EXPECT_EQ(fit.check({{"window", fit.window(), guide_texts(fit)}}), "") << "guide, all lines";

    game.state = GameState::LEVEL_COMPLETE;
    game.summary_lines = {"이번 단계 점수 4 / 4"};
    EXPECT_EQ(fit.check({{"window",
                          fit.window(),
                          {fit.text("complete"), "이번 단계 점수 4 / 4",
                           fit.text("next_level_or_menu")}}}),
              "")
        << "level summary";

    game.state = GameState::GAME_COMPLETE;
    game.total_score = 80;
    game.total_trials = 80;
    EXPECT_EQ(fit.check({{"window",
                          fit.window(),
                          {fit.text("all_complete"), "전체 점수 80 / 80", fit.text("menu")}}}),
              "")
        << "game summary";
  }
}

TEST(ScreenFit, EveryQuestionWithItsLongestAnswers) {
  for (const ScreenSize size : SIZES) {
    ScreenFit fit(size);
    ChoiceGame& game = fit.game();
    for (const Situation& situation : SITUATIONS) {
      for (const int options : {3, 4}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << options
                                        << " answers: " << situation.q);
        fit.show(situation, options);
        EXPECT_EQ(fit.check_buttons(), "");
        EXPECT_EQ(fit.check(fit.play_holders()), "") << "question";

        // The right answer, then a wrong one: the message in its box, clear of the answers.
        for (const int chosen : {0, 1}) {
          fit.show(situation, options);
          game._handle_choice(chosen);
          EXPECT_EQ(fit.check(fit.play_holders(), game.feedback_text), "")
              << "message " << game.feedback_text;
        }
      }
    }
  }
}

// With the large text size every text of the play screen is a quarter larger and the column
// still fits the fitting rules: each answer fits its button, and each button is within reach.
TEST(ScreenFit, LargeTextOnTheSmallestAndTheLogicalScreen) {
  for (const ScreenSize size :
       {ScreenSize{1100, 740}, ScreenSize{1364, 703}, ScreenSize{1440, 900}}) {
    ScreenFit fit(size, TextSize::LARGE);
    ScreenFit normal(size);
    ChoiceGame& game = fit.game();
    EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, normal.game().display.FONT_SIZE_MEDIUM * 5 / 4);
    for (const Situation& situation : SITUATIONS) {
      for (const int options : {3, 4}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << options
                                        << " answers: " << situation.q);
        fit.show(situation, options);
        EXPECT_EQ(fit.check_buttons(), "");
        EXPECT_EQ(fit.check(fit.play_holders()), "") << "question";
        const Rect reach{8, 8, size.width - 16, size.height - 16};
        for (const Rect& r : game.option_rects) {
          EXPECT_TRUE(reach.contains(r.x, r.y) && r.bottom() <= reach.bottom()) << to_text(r);
          EXPECT_GE(r.h, 64);
        }
        fit.show(situation, options);
        game._handle_choice(1);
        EXPECT_EQ(fit.check(fit.play_holders(), game.feedback_text), "") << "message";
      }
    }
  }
}

}  // namespace seulgi
