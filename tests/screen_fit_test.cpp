// Every screen of the desktop game at sizes across the range the game allows, drawn with the real
// built-in face: each button within reach, each text's ink inside the box that holds it, and no
// two texts' ink on the same pixel but for the feedback message, which lies over the answers.
// The question bank besides: every item set in the medium face at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/answer_mark.hpp"
#include "game/player_pick.hpp"
#include "game/players.hpp"
#include "game/practice_texts.hpp"
#include "label_memo.hpp"
#include "senior_helpers.hpp"
#include "tests/builtin_faces.hpp"
#include "tests/game_fixture.hpp"
#include "tests/memory_player_store.hpp"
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

// One drawn text: its image, where the image stands on the screen, and the bounding box of the
// pixels it inks there.
struct InkedText {
  std::string text;
  std::shared_ptr<const TextImage> image;
  Point at;
  Rect box;
};

// Calls `visit(x, y)` for each screen pixel that `ink`'s image inks, row by row, left to right.
template <typename Visit>
void for_each_inked_pixel(const InkedText& ink, const Visit& visit) {
  const TextImage& image = *ink.image;
  const int width = image.width;
  const int height = image.height;
  const std::uint8_t* alpha = image.alpha.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++alpha) {
      if (*alpha != 0) {
        visit(ink.at.x + x, ink.at.y + y);
      }
    }
  }
}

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
  explicit ScreenFit(ScreenSize size, TextSize text_size = TextSize::NORMAL,
                     std::shared_ptr<PlayerStore> players = nullptr)
      : size_(size),
        fixture_({.screen = size,
                  .faces =
                      [this](int font_size) {
                        return std::make_unique<TextKeepingFace>(builtin_face(font_size), texts_);
                      },
                  .text_size = text_size,
                  .players = std::move(players)}),
        game_(*fixture_.game) {}

  ChoiceGame& game() { return game_; }
  std::string text(std::string_view key) const { return game_.language_manager.get_text(key); }

  // Shows `situation` with its right answer and its longest wrong ones, as question 4 of the
  // level that has that many options, with 3 points so far.
  void show(const Situation& situation, int options) {
    std::vector<std::string> wrong(situation.wrong.begin(), situation.wrong.end());
    std::sort(wrong.begin(), wrong.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::string> shown{std::string(situation.answer)};
    shown.insert(shown.end(), wrong.begin(), wrong.begin() + (options - 1));
    show(situation.q, situation.answer, shown);
  }

  // Shows `question` with the options `shown`, as question 4 of the level that has that many
  // options, with 3 points so far.
  void show(std::string_view question, std::string_view answer,
            const std::vector<std::string>& shown) {
    game_.start_level(shown.size() == 3 ? 0 : TOTAL_LEVELS - 1);
    LevelManager& levels = game_.level_manager;
    levels.trials[0] = Trial(std::string(question), std::string(answer), shown);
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
      // The answers' marks are shapes, no text. A mark is square: a text's image of another
      // shape is never one, and drawing a mark as wide as a line of text is dear.
      const int side = command.image->width;
      if (command.image->height == side &&
          (*command.image == *answer_mark_symbol(AnswerMark::RIGHT, side) ||
           *command.image == *answer_mark_symbol(AnswerMark::WRONG, side))) {
        continue;
      }
      const std::optional<std::string> text = texts_.text_of(*command.image);
      if (!text) {
        findings << "an image of no known text\n";
        continue;
      }
      InkedText ink{*text, command.image, {command.rect.x, command.rect.y}, {}};
      int left = INT_MAX;
      int top = INT_MAX;
      int right = INT_MIN;
      int bottom = INT_MIN;
      for_each_inked_pixel(ink, [&](int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      });
      if (top != INT_MAX) {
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

    // No pixel inked by two texts. The owners are kept from check to check, each cleared after.
    std::vector<int>& owner = owner_;
    owner.resize(static_cast<std::size_t>(size_.width) * size_.height, -1);
    for (std::size_t i = 0; i < inked.size(); ++i) {
      if (message && inked[i].text == *message) {
        continue;
      }
      std::optional<std::size_t> overlapped;
      for_each_inked_pixel(inked[i], [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) {
          return;
        }
        int& cell = owner[static_cast<std::size_t>(y) * size_.width + x];
        if (cell >= 0 && static_cast<std::size_t>(cell) != i) {
          overlapped = static_cast<std::size_t>(cell);
        }
        cell = static_cast<int>(i);
      });
      if (overlapped) {
        findings << "\"" << inked[i].text << "\" inks over \"" << inked[*overlapped].text << "\"\n";
      }
    }
    for (const InkedText& ink : inked) {
      for_each_inked_pixel(ink, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < size_.width && y < size_.height) {
          owner[static_cast<std::size_t>(y) * size_.width + x] = -1;
        }
      });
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
  std::vector<int> owner_;
  GameFixture fixture_;
  ChoiceGame& game_;
};

const ScreenSize SIZES[] = {{1100, 740}, {1306, 740}, {1220, 768}, {1100, 900},
                            {1280, 800}, {1440, 810}, {1440, 900}};

// `check(size, text)` at every size in both text sizes, its failures naming both.
template <typename Check>
void at_every_size_in_both_text_sizes(const Check& check) {
  for (const ScreenSize size : SIZES) {
    for (const TextSize text : {TextSize::NORMAL, TextSize::LARGE}) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height
                                      << (text == TextSize::LARGE ? ", large" : ""));
      check(size, text);
    }
  }
}

// Each of an item's four options once, in pages of `options`: the answer first, then the wrong
// ones, the last page filled up from the start.
std::vector<std::vector<std::string>> option_pages(const BankItem& item, int options) {
  const std::vector<std::string> texts{std::string(item.answer), std::string(item.wrong[0]),
                                       std::string(item.wrong[1]), std::string(item.wrong[2])};
  std::vector<std::vector<std::string>> pages;
  for (std::size_t start = 0; start < texts.size(); start += static_cast<std::size_t>(options)) {
    std::vector<std::string> page;
    page.reserve(static_cast<std::size_t>(options));
    for (int i = 0; i < options; ++i) {
      page.push_back(texts[(start + static_cast<std::size_t>(i)) % texts.size()]);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

// What keeps texts of the bank from the medium face: by item and text, the first layout that
// does and how many do.
class MediumFaceFindings {
 public:
  void add(const BankItem& item, std::string_view text, const std::string& finding) {
    auto [entry, fresh] =
        found_.try_emplace(std::string(item.id) + " \"" + std::string(text) + "\"", finding, 0);
    ++entry->second.second;
  }
  std::string text() const {
    std::ostringstream out;
    for (const auto& [what, first] : found_) {
      out << what << ": " << first.first << " (" << first.second
          << " times over the sizes and pages)\n";
    }
    return out.str();
  }

 private:
  std::map<std::string, std::pair<std::string, int>> found_;
};

// Shows `item` on the screen of `fit` with `options` options, each option on some page, and adds
// what keeps it from the medium face: its question in the board in two lines at most, each option
// in its button in one or two.
void find_medium_face_faults(ScreenFit& fit, const BankItem& item, int options, ScreenSize size,
                             MediumFaceFindings& findings) {
  ChoiceGame& game = fit.game();
  const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                            std::to_string(options) + " options: ";
  for (const std::vector<std::string>& page : option_pages(item, options)) {
    fit.show(item.q, item.answer, page);
    FontFace& medium = *game.ui_renderer.font_medium;
    const Rect prompt = game.prompt_rect;
    const std::vector<std::string> lines = wrap_text(item.q, medium, prompt.w);
    const auto height = static_cast<int>(lines.size()) * (medium.line_skip() + 8) - 8;
    const bool too_wide = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return medium.measure(line) > prompt.w;
    });
    if (lines.size() > 2 || height > prompt.h || too_wide) {
      findings.add(item, item.q,
                   where + std::to_string(lines.size()) + " lines of size " +
                       std::to_string(medium.size()) + ", " + std::to_string(height) + " px of " +
                       std::to_string(prompt.h) + ", in " + std::to_string(prompt.w) + " px");
    }
    // Each button drawn alone, with the game's faces and label memo, on a surface that only
    // records (its pixels would tell nothing here); the memo then says how the label was set in
    // the box that the button insets it to.
    const Rect button = game.option_rects.front();
    Surface scratch(0, 0);
    std::vector<DrawCommand> drawn;
    scratch.record_into(&drawn);
    for (const std::string& option : page) {
      drawn.clear();
      draw_button(scratch, {0, 0, button.w, button.h}, option, game.ui_renderer.label_faces,
                  game.ui_renderer.label_memo, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
      const LabelSetting* setting =
          game.ui_renderer.label_memo.find(option, button.w - 28, button.h - 16);
      if (setting == nullptr || setting->size != medium.size() || setting->lines.size() > 2) {
        findings.add(item, option,
                     where + "set in size " +
                         std::to_string(setting != nullptr ? setting->size : 0) + ", not " +
                         std::to_string(medium.size()) + ", in a button of " +
                         std::to_string(button.w) + "x" + std::to_string(button.h) + "; " +
                         std::to_string(medium.measure(option)) + " px on one line");
      }
    }
  }
}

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

    const PracticeMenuRects practice = practice_menu_rects(game.display, false);
    EXPECT_EQ(
        fit.check(
            {{"text size button",
              game._text_size_button_rect().inflate(-6, -6),
              {fit.text("text_size_normal")}},
             {"practice button", practice.start.inflate(-6, -6), {fit.text("practice_title")}},
             {"practice length button", practice.length.inflate(-6, -6), {"문제 수 12"}},
             {"people button",
              people_menu_rect(game.display).inflate(-6, -6),
              {fit.text("people_title")}},
             {"window",
              fit.window(),
              {lang.get_title(), lang.get_subtitle(), fit.text("press_space"), fit.text("controls"),
               fit.text("press_i")}}}),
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

// The question bank at every size the desktop window can take (1100..1440 by 740..900): every
// question in the medium face within its board in two lines at most, every option within its
// button in one or two, with three options and with four. The medium face grows with the height
// and each box's room with it; within one face size a taller window only gives every box more
// room, and a wider one more width, so the shortest window of each face size at the narrowest
// width is where every text is tightest; the widest width is taken too, since lines break
// elsewhere there.
TEST(ScreenFit, EveryBankItemInTheMediumFace) {
  std::vector<ScreenSize> sizes;
  int last_face = 0;
  for (int height = 740; height <= 900; ++height) {
    const int face = DisplaySettings::for_screen({1100, height}).FONT_SIZE_MEDIUM;
    if (face != last_face) {
      sizes.push_back({1100, height});
      last_face = face;
    }
  }
  sizes.push_back({1440, 740});
  sizes.push_back({1440, 900});
  MediumFaceFindings findings;
  for (const ScreenSize size : sizes) {
    ScreenFit fit(size);
    for (const BankItem& item : BANK) {
      for (const int options : {3, 4}) {
        find_medium_face_faults(fit, item, options, size, findings);
      }
    }
  }
  const std::string found = findings.text();
  // Written out whole: gtest's own message would show the Korean as byte escapes.
  if (!found.empty()) {
    ADD_FAILURE() << "texts of the bank not in the medium face:\n" << found;
  }
}

// The tightest sizes drawn whole, with every option of the bank in a button: each text's ink
// inside its box, none over another.
TEST(ScreenFit, EveryBankItemInsideItsBoxes) {
  for (const ScreenSize size : {ScreenSize{1100, 740}, ScreenSize{1100, 900}}) {
    ScreenFit fit(size);
    for (const BankItem& item : BANK) {
      for (const std::vector<std::string>& page : option_pages(item, 4)) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << item.id);
        fit.show(item.q, item.answer, page);
        EXPECT_EQ(fit.check_buttons(), "");
        EXPECT_EQ(fit.check(fit.play_holders()), "");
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

namespace seulgi {

namespace {

// Shows `item` as a practice question with all four of its options, and when `answered` the
// feedback of a wrong answer (the longest first part the feedback has).
void show_practice(ScreenFit& fit, const BankItem& item, bool answered) {
  ChoiceGame& game = fit.game();
  const std::vector<std::string> options{std::string(item.answer), std::string(item.wrong[0]),
                                         std::string(item.wrong[1]), std::string(item.wrong[2])};
  game.practice_screen.view = PracticeView{
      .progress = practice_progress(game.language_manager, 20, 20),
      .prompt = std::string(item.q),
      .options = options,
      .right_index = 0,
      .answered = answered ? std::optional<int>(1) : std::nullopt,
      .answered_right = false,
      .verdict = answered ? practice_right_way(game.language_manager, item.answer) : "",
      .reason = std::string(item.reason),
  };
  game.answered_index = game.practice_screen.view.answered;
  game.state = answered ? GameState::PRACTICE_ANSWERED : GameState::PRACTICE_QUESTION;
  lay_out_practice_screen(game);
}

std::vector<Holder> practice_holders(ScreenFit& fit, ScreenSize size) {
  ChoiceGame& game = fit.game();
  const PracticeView& view = game.practice_screen.view;
  const PracticeLayout& layout = game.practice_screen.layout;
  std::vector<std::string> header{fit.text("practice_title"), view.progress};
  // The instruction where the side lines leave it room: not beside the longest progress line in
  // the large text.
  if (!view.answered && game.text_size == TextSize::NORMAL) {
    header.push_back(fit.text("pick_answer"));
  }
  std::vector<Holder> holders{
      {"header", Rect{20, 16, size.width - 40, game.display.header_height()}.inflate(-4, -4),
       header}};
  if (view.answered) {
    holders.push_back({"next button", layout.next.inflate(-6, -6), {fit.text("practice_next")}});
    holders.push_back({"feedback", layout.board.inflate(-4, -4), {view.verdict, view.reason}});
  } else {
    holders.push_back({"board", layout.board.inflate(-4, -4), {view.prompt}});
  }
  for (std::size_t i = 0; i < view.options.size(); ++i) {
    holders.push_back(
        {"answer " + std::to_string(i + 1), layout.options[i].inflate(-6, -6), {view.options[i]}});
  }
  return holders;
}

}  // namespace

// Every bank item as a practice question with its four options, and with a wrong answer's
// feedback and its "다음" button in the board, on the tightest screen in both text sizes (a
// larger one only gives every box more room): each text's ink inside its box, none over another,
// every button within reach.
TEST(ScreenFit, EveryBankItemAsAPracticeQuestionAndItsFeedback) {
  struct Case {
    ScreenSize size;
    TextSize text;
  };
  for (const Case c : {Case{{1100, 740}, TextSize::NORMAL}, Case{{1100, 740}, TextSize::LARGE}}) {
    ScreenFit fit(c.size, c.text);
    ChoiceGame& game = fit.game();
    for (const BankItem& item : BANK) {
      for (const bool answered : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << ", "
                                        << (c.text == TextSize::LARGE ? "large, " : "") << item.id
                                        << (answered ? ", answered" : ""));
        show_practice(fit, item, answered);
        EXPECT_EQ(fit.check_buttons(), "");
        EXPECT_EQ(fit.check(practice_holders(fit, c.size)), "");
        const PracticeLayout& layout = game.practice_screen.layout;
        EXPECT_LE(std::max(layout.verdict.right(), layout.reason.right()), layout.next.x);
        EXPECT_GE(layout.next.h, 64);
      }
    }
  }
}

// The menu with both practice buttons, and the summary with the longest item to remember, at
// every size in both text sizes.
TEST(ScreenFit, ThePracticeMenuAndSummary) {
  const BankItem* longest = &BANK.front();
  for (const BankItem& item : BANK) {
    if (item.q.size() + item.answer.size() > longest->q.size() + longest->answer.size()) {
      longest = &item;
    }
  }
  at_every_size_in_both_text_sizes([&](const ScreenSize size, const TextSize text) {
    ScreenFit fit(size, text);
    ChoiceGame& game = fit.game();
    const LanguageManager& lang = game.language_manager;
    // A run of today to resume.
    game.set_practice_length(6);
    game.handle_event(KeyDownEvent{Key::P, false});
    game.handle_event(KeyDownEvent{Key::Escape, false});
    ASSERT_TRUE(practice_can_resume(game));
    const PracticeMenuRects menu = practice_menu_rects(game.display, true);
    const std::vector<Rect> buttons{menu.start, menu.resume, menu.length,
                                    game._text_size_button_rect(), people_menu_rect(game.display)};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Rect& a = buttons[i];
      EXPECT_TRUE(a.x >= 8 && a.y >= 8 && a.right() <= size.width - 8) << to_text(a);
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Rect& b = buttons[j];
        EXPECT_FALSE(a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom())
            << to_text(a) << " over " << to_text(b);
      }
    }
    // In the normal size every text in its place, and the middle of the menu, where a press
    // starts the game, left free. (The large text's menu sets its own lines past the narrowest
    // screens' edges already.)
    if (text == TextSize::NORMAL) {
      EXPECT_EQ(
          fit.check({{"text size button",
                      game._text_size_button_rect().inflate(-6, -6),
                      {fit.text("text_size_normal")}},
                     {"practice button", menu.start.inflate(-6, -6), {fit.text("practice_title")}},
                     {"resume button", menu.resume.inflate(-6, -6), {fit.text("practice_resume")}},
                     {"length button", menu.length.inflate(-6, -6), {"문제 수 6"}},
                     {"people button",
                      people_menu_rect(game.display).inflate(-6, -6),
                      {fit.text("people_title")}},
                     {"window",
                      fit.window(),
                      {lang.get_title(), lang.get_subtitle(), fit.text("press_space"),
                       fit.text("controls"), fit.text("press_i")}}}),
          "")
          << "menu";
      for (const Rect& button : {menu.start, menu.resume}) {
        EXPECT_FALSE(button.contains(size.width / 2, size.height / 2)) << to_text(button);
      }
    }

    game.practice_screen.summary = practice_summary_lines(
        lang, {.right = 19,
               .length = 20,
               .domains_well = {"약과 건강", "식사와 부엌", "전화와 연락", "돈과 사기 예방",
                                "집 안전", "외출과 교통", "장보기와 일 보기"},
               .remember_question = std::string(longest->q),
               .remember_answer = std::string(longest->answer)});
    game.state = GameState::PRACTICE_SUMMARY;
    lay_out_practice_screen(game);
    std::vector<std::string> texts{fit.text("practice_done")};
    texts.insert(texts.end(), game.practice_screen.summary.begin(),
                 game.practice_screen.summary.end());
    EXPECT_EQ(fit.check({{"button",
                          game.practice_screen.summary_layout.button.inflate(-6, -6),
                          {fit.text("practice_to_menu")}},
                         {"window", fit.window(), texts}}),
              "")
        << "summary";
  });
}

TEST(ScreenFit, ThePlayersPickerWithFifteenOfTheLongestNames) {
  // Names of twenty characters, each of the six colours more than once.
  const std::string letters = "다음사람들처음화면으로누가하시나요앞문제";
  std::string list = "seulgi-players 1\nnext 16\n";
  for (int i = 1; i <= 15; ++i) {
    std::string name;
    std::size_t at = static_cast<std::size_t>(i) * 3 % 20;
    for (int c = 0; c < 20; ++c, at = (at + 1) % 20) {
      name += letters.substr(at * 3, 3);
    }
    list += "player p" + std::to_string(i) + " " + std::to_string(i % 6) + " " + name + "\n";
  }
  list += "end\n";
  const std::optional<PlayerList> players = PlayerList::parse(list);
  ASSERT_TRUE(players);
  at_every_size_in_both_text_sizes([&](const ScreenSize size, const TextSize text) {
    ScreenFit fit(size, text);
    ChoiceGame& game = fit.game();
    game.players = *players;
    show_player_pick(game, StartMode::game);
    const int pages = game.player_pick.layout.pages;
    if (size.width == 1440 && size.height == 900 && text == TextSize::NORMAL) {
      EXPECT_EQ(pages, 1) << "the logical screen holds fifteen";
    }
    int shown = 0;
    for (int page = 0; page < pages; ++page) {
      game.player_pick.page = page;
      lay_out_player_pick_screen(game);
      const PlayerPickLayout& layout = game.player_pick.layout;
      std::vector<Holder> holders{
          {"title", layout.title, {fit.text("player_pick_title")}},
          {"back", layout.back.inflate(-6, -6), {fit.text("player_pick_back")}}};
      if (layout.previous) {
        holders.push_back(
            {"previous", layout.previous->inflate(-6, -6), {fit.text("player_pick_previous")}});
      }
      if (layout.next) {
        holders.push_back({"next", layout.next->inflate(-6, -6), {fit.text("player_pick_next")}});
      }
      for (std::size_t i = 0; i < layout.tiles.size(); ++i) {
        const Player& player = players->players()[static_cast<std::size_t>(layout.first) + i];
        // A name of one long word is set in lines broken between its characters.
        std::vector<std::string> texts = game.player_pick.names[i].lines;
        std::string joined_lines;
        for (const std::string& line : texts) {
          joined_lines += line;
        }
        EXPECT_EQ(joined_lines, player.name);
        EXPECT_LE(texts.size(), 2u) << player.id;
        texts.push_back(fit.text("player_colour_" + std::to_string(player.colour)));
        holders.push_back({"tile of " + player.id, layout.tiles[i].inflate(-2, -2), texts});
      }
      EXPECT_EQ(fit.check(holders), "") << "page " << page + 1;
      const std::vector<Rect> controls = layout.controls();
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& a = controls[i];
        EXPECT_TRUE(a.x >= 8 && a.y >= 8 && a.right() <= size.width - 8 &&
                    a.bottom() <= size.height - 8 && a.h >= game.display.px(64))
            << to_text(a) << " out of reach";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          const Rect& b = controls[j];
          EXPECT_FALSE(a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom())
              << to_text(a) << " over " << to_text(b);
        }
      }
      shown += static_cast<int>(layout.tiles.size());
    }
    EXPECT_EQ(shown, 15);
  });
}

}  // namespace seulgi

namespace seulgi {

namespace {

// The widest name a carer can give: twenty full-width syllables.
constexpr std::string_view WIDEST_NAME = "가나다라마바사아자차카타파하거너더러머버";

// Every button of the people screens within reach, at least 64 pixels tall, none over another.
std::string check_people_buttons(const ChoiceGame& game, ScreenSize size) {
  std::ostringstream findings;
  const std::vector<PeopleTarget> targets = people_targets(game);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Rect& a = targets[i].rect;
    if (a.x < 8 || a.y < 8 || a.right() > size.width - 8 || a.bottom() > size.height - 8 ||
        a.h < 64) {
      findings << "button " << to_text(a) << " out of reach\n";
    }
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Rect& b = targets[j].rect;
      if (a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom()) {
        findings << to_text(a) << " over " << to_text(b) << "\n";
      }
    }
  }
  return findings.str();
}

}  // namespace

// The list with more players of the widest name than a page holds, its removal's two questions,
// and the name entry with a wide name being composed and a problem said, at every size in both
// text sizes: each text's ink inside its box, none over another, every button within reach.
TEST(ScreenFit, ThePeopleScreens) {
  at_every_size_in_both_text_sizes([&](const ScreenSize size, const TextSize text) {
    auto store = std::make_shared<MemoryPlayerStore>();
    PlayerList list;
    for (int i = 0; i < 15; ++i) {
      const std::string name =
          std::string(first_code_points(WIDEST_NAME, MOST_NAME_CHARACTERS - 2)) +
          std::to_string(10 + i);
      ASSERT_TRUE(list.add(name, i % 6).player);
    }
    store->text = list.format();
    ScreenFit fit(size, text, store);
    ChoiceGame& game = fit.game();
    const std::vector<Player>& players = game.players.players();
    ASSERT_EQ(players.size(), 15u);
    game.handle_event(KeyDownEvent{Key::M, false});
    ASSERT_EQ(game.state, GameState::PEOPLE);
    PeopleScreen& people = game.people_screen;
    people.message = fit.text("people_not_moved");
    const PeopleLayout& layout = people.layout;
    ASSERT_TRUE(layout.paged);
    EXPECT_GE(layout.per_page, 2);
    const Rect title{layout.page_back.right(), 0, layout.page_next.x - layout.page_back.right(),
                     layout.list.y};
    std::vector<Holder> holders{{"title", title, {fit.text("people_title")}}};
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
      const Player& player = players[r];
      const PeopleRow& row = layout.rows[r];
      const std::string colour(PLAYER_COLOURS[static_cast<std::size_t>(player.colour)].name);
      holders.push_back({"colour " + std::to_string(r), row.colour, {colour}});
      holders.push_back(
          {"name " + std::to_string(r), row.name,
           people_name_setting(game.ui_renderer.text_faces, player.name, row.name).lines});
      holders.push_back(
          {"rename " + std::to_string(r), row.rename.inflate(-6, -6), {fit.text("people_rename")}});
      holders.push_back(
          {"remove " + std::to_string(r), row.remove.inflate(-6, -6), {fit.text("people_remove")}});
    }
    holders.push_back(
        {"page back", layout.page_back.inflate(-6, -6), {fit.text("people_page_back")}});
    holders.push_back(
        {"page next", layout.page_next.inflate(-6, -6), {fit.text("people_page_next")}});
    holders.push_back({"add", layout.add.inflate(-6, -6), {fit.text("people_add")}});
    holders.push_back({"menu", layout.menu.inflate(-6, -6), {fit.text("practice_to_menu")}});
    holders.push_back({"message", layout.message, {people.message}});
    EXPECT_EQ(fit.check(holders), "") << "list";
    EXPECT_EQ(check_people_buttons(game, size), "") << "list";

    people.message.clear();
    game._pointer_pressed({layout.rows[0].remove.centerx(), layout.rows[0].remove.centery()});
    ASSERT_EQ(people.asking, PeopleAsking::remove);
    for (const PeopleAsking asking : {PeopleAsking::remove, PeopleAsking::remove_again}) {
      const std::string question =
          asking == PeopleAsking::remove
              ? fill_in(fit.text("people_remove_ask"), {{"name", players[0].name}})
              : fit.text("people_remove_again");
      EXPECT_EQ(
          fit.check(
              {{"title", title, {fit.text("people_title")}},
               {"question", people.ask_layout.question, {question}},
               {"remove", people.ask_layout.remove.inflate(-6, -6), {fit.text("people_remove")}},
               {"keep", people.ask_layout.keep.inflate(-6, -6), {fit.text("people_keep")}}}),
          "")
          << "asking";
      EXPECT_EQ(check_people_buttons(game, size), "") << "asking";
      game._pointer_pressed(
          {people.ask_layout.remove.centerx(), people.ask_layout.remove.centery()});
      if (asking == PeopleAsking::remove) {
        ASSERT_EQ(people.asking, PeopleAsking::remove_again);
      }
    }

    game.state = GameState::PEOPLE;
    game._pointer_pressed({layout.add.centerx(), layout.add.centery()});
    ASSERT_EQ(game.state, GameState::PEOPLE_NAME);
    game.handle_event(TextInputEvent{std::string(WIDEST_NAME)});
    game.handle_event(KeyDownEvent{Key::Backspace, false});
    game.handle_event(TextEditingEvent{"버", 1});
    people.message = fit.text("people_name_taken");
    const PeopleNameLayout& name = people.name_layout;
    std::vector<Holder> entry{
        {"title", {0, 0, size.width, name.field.y}, {fit.text("people_add")}},
        {"label", name.label, {fit.text("people_name")}},
        {"field", name.field.inflate(-4, -4), {people.field.text(), "버"}},
    };
    for (std::size_t i = 0; i < name.colours.size(); ++i) {
      entry.push_back({"colour " + std::to_string(i),
                       name.colours[i].inflate(-6, -6),
                       {std::string(PLAYER_COLOURS[i].name)}});
    }
    entry.push_back({"problem", name.problem, {people.message}});
    entry.push_back({"save", name.save.inflate(-6, -6), {fit.text("people_save")}});
    entry.push_back({"cancel", name.cancel.inflate(-6, -6), {fit.text("people_cancel")}});
    EXPECT_EQ(fit.check(entry), "") << "name entry";
    EXPECT_EQ(check_people_buttons(game, size), "") << "name entry";
    EXPECT_LE(name.label.right(), name.field.x);
  });
}

// Without a folder for records the list says why it offers no "사람 추가".
TEST(ScreenFit, ThePeopleListWithoutAFolder) {
  for (const ScreenSize size : {ScreenSize{1100, 740}, ScreenSize{1440, 900}}) {
    for (const TextSize text : {TextSize::NORMAL, TextSize::LARGE}) {
      ScreenFit fit(size, text);
      ChoiceGame& game = fit.game();
      game.handle_event(KeyDownEvent{Key::M, false});
      const PeopleLayout& layout = game.people_screen.layout;
      EXPECT_EQ(fit.check({{"title", {0, 0, size.width, layout.list.y}, {fit.text("people_title")}},
                           {"menu", layout.menu.inflate(-6, -6), {fit.text("practice_to_menu")}},
                           {"message", layout.message, {fit.text("people_no_folder")}}}),
                "")
          << size.width << "x" << size.height;
    }
  }
}

}  // namespace seulgi
