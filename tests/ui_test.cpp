#include "game/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/block_face.hpp"
#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

// Faces whose geometry follows their size: size / 10 pixels a character, odd image heights
// (large 13, medium 9, small 7) so that the centring of both axes shows.
BlockMetrics metrics_for(int size) {
  return {.size = size,
          .char_width = size / 10,
          .image_height = (size / 5) | 1,
          .line_skip = size + size / 4};
}

// Where an image of `text` at `size` lands centred on (cx, cy) or with its top-left at (x, y).
Rect centred(int size, std::string_view text, int cx, int cy) {
  const BlockMetrics m = metrics_for(size);
  const int w = BlockFace(m).measure(text);
  return {cx - w / 2, cy - m.image_height / 2, w, m.image_height};
}
Rect placed(int size, std::string_view text, int x, int y) {
  const BlockMetrics m = metrics_for(size);
  return {x, y, BlockFace(m).measure(text), m.image_height};
}

std::vector<std::string> guide_lines() {
  std::vector<std::string> lines;
  std::string line;
  for (char c : std::string(LICENSE_TEXT)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

class Screens : public testing::Test {
 protected:
  // A renderer for `display` on a surface of the display's size, or of the size given.
  UIRenderer& build(DisplaySettings display, std::optional<ScreenSize> surface_size = {}) {
    loaded_.clear();
    log_.clear();
    const ScreenSize size =
        surface_size.value_or(ScreenSize{display.SCREEN_WIDTH, display.SCREEN_HEIGHT});
    surface_ = std::make_unique<Surface>(size.width, size.height);
    fill(*surface_, COLORS.BACKGROUND);
    const int small_size = display.FONT_SIZE_SMALL;
    ui_ =
        std::make_unique<UIRenderer>(*surface_, lang_, display, [this, small_size](int font_size) {
          loaded_.push_back(font_size);
          BlockMetrics metrics = metrics_for(font_size);
          if (small_image_height_ && font_size == small_size) {
            metrics.image_height = *small_image_height_;
          }
          return std::make_unique<BlockFace>(metrics, &log_);
        });
    ui_->replace_screens(paint_screens(*ui_));
    return *ui_;
  }

  std::string boxes(Color color) const { return boxes_text(*surface_, color); }
  std::string text(std::string_view key) const { return lang_.get_text(key); }

  LanguageManager lang_;
  std::optional<int> small_image_height_;
  std::vector<int> loaded_;
  std::vector<RenderCall> log_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<UIRenderer> ui_;
};

const DisplaySettings FULL = DisplaySettings::for_screen({1440, 900});

TEST_F(Screens, LoadsLargeThenMediumThenSmall) {
  const UIRenderer& ui = build(DisplaySettings::for_screen({1440, 810}));
  EXPECT_EQ(loaded_, (std::vector<int>{60, 44, 30}));
  EXPECT_EQ(ui.font_large->size(), 60);
  EXPECT_EQ(ui.font_medium->size(), 44);
  EXPECT_EQ(ui.font_small->size(), 30);
}

TEST_F(Screens, MenuTextsAreCentredOnTheScreensMiddle) {
  build(FULL).screens().draw_menu();
  const std::string title = lang_.get_title();
  const std::string subtitle = lang_.get_subtitle();
  EXPECT_EQ(log_, (std::vector<RenderCall>{
                      {67, title, COLORS.BLACK},
                      {49, subtitle, COLORS.DARK_GRAY},
                      {49, text("press_space"), COLORS.BLACK},
                      {34, text("controls"), COLORS.DARK_GRAY},
                      {34, text("press_i"), COLORS.DARK_GRAY},
                  }));
  EXPECT_EQ(boxes(COLORS.BLACK), to_text(std::vector<Rect>{
                                     centred(67, title, 720, 120),
                                     centred(49, text("press_space"), 720, 730),
                                 }));
  EXPECT_EQ(boxes(COLORS.DARK_GRAY), to_text(std::vector<Rect>{
                                         centred(49, subtitle, 720, 190),
                                         centred(34, text("controls"), 720, 780),
                                         centred(34, text("press_i"), 720, 815),
                                     }));
}

TEST_F(Screens, PositionsFollowTheDisplaySettingsNotTheSurface) {
  // An odd-sized screen on a larger window surface.
  const DisplaySettings odd = DisplaySettings::for_screen({1305, 745});
  build(odd, ScreenSize{1500, 950}).screens().draw_menu();
  EXPECT_EQ(boxes(COLORS.BLACK), to_text(std::vector<Rect>{
                                     centred(odd.FONT_SIZE_LARGE, lang_.get_title(), 652, 120),
                                     centred(odd.FONT_SIZE_MEDIUM, text("press_space"), 652, 575),
                                 }));

  fill(*surface_, COLORS.BACKGROUND);
  ui_->screens().draw_level_complete({}, false);
  const Color layer{255, 254, 253};
  EXPECT_EQ(to_text(surface_->get_pixel(1304, 744)), to_text(layer));
  for (const Point outside : {Point{1305, 0}, Point{0, 745}, Point{1499, 949}}) {
    EXPECT_EQ(to_text(surface_->get_pixel(outside.x, outside.y)), to_text(COLORS.BACKGROUND))
        << outside.x << "," << outside.y;
  }
  EXPECT_EQ(boxes(COLORS.SUCCESS),
            to_text(centred(odd.FONT_SIZE_LARGE, text("complete"), 652, 372 - 80)));
}

struct TopBarCase {
  const char* name;
  std::vector<std::string> left;
  std::optional<std::string> center;
  std::optional<std::vector<std::string>> right;
};

TEST_F(Screens, TopBarHeaderAndItsThreePlaces) {
  const std::string pick = text("pick_answer");
  const TopBarCase cases[] = {
      {"as in play", {"단계 3", "문항 2 / 4"}, pick, std::vector<std::string>{"점수 2"}},
      {"two right lines", {"단계 1"}, pick, std::vector<std::string>{"점수 10", "합계 7"}},
      {"empty centre", {"단계 3"}, "", std::vector<std::string>{"점수 2"}},
      {"no centre, no right", {"단계 3"}, std::nullopt, std::nullopt},
      {"empty right", {"단계 3"}, pick, std::vector<std::string>{}},
      {"header alone", {}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(FULL).screens().draw_top_bar(c.left, c.center, c.right);
    EXPECT_EQ(boxes(COLORS.PANEL_BORDER), to_text(Rect{20, 16, 1400, 96}));
    // The 2-pixel outline leaves the inner rect white.
    EXPECT_EQ(boxes(COLORS.WHITE), to_text(Rect{22, 18, 1396, 92}));

    std::vector<Rect> black;
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      black.push_back(placed(34, c.left[i], 40, 30 + 30 * static_cast<int>(i)));
    }
    for (std::size_t i = 0; c.right && i < c.right->size(); ++i) {
      const Rect box = placed(34, (*c.right)[i], 0, 30 + 30 * static_cast<int>(i));
      black.push_back({1400 - box.w, box.y, box.w, box.h});
    }
    std::sort(black.begin(), black.end(),
              [](const Rect& a, const Rect& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    EXPECT_EQ(boxes(COLORS.BLACK), to_text(black));
    const bool has_center = c.center && !c.center->empty();
    EXPECT_EQ(boxes(COLORS.HEADER),
              has_center ? to_text(centred(49, *c.center, 720, 54)) : std::string());
  }
}

TEST_F(Screens, FeedbackBoxSurroundsTheCentredMessage) {
  const std::pair<std::string, Color> cases[] = {
      {text("correct"), COLORS.SUCCESS},
      {text("wrong"), COLORS.ERROR},
  };
  for (const auto& [message, color] : cases) {
    SCOPED_TRACE(message);
    build(FULL).screens().draw_feedback(message, color);
    // Over the top bar's middle, clear of the answers.
    const Rect text_box = centred(49, message, 720, 64);
    // As wide as the instruction it stands over at least, so that none of that shows beside it.
    const int covered = std::max(text_box.w, centred(49, text("pick_answer"), 720, 64).w);
    const Rect box = text_box.inflate((covered - text_box.w + 1) / 2 * 2 + 36, 20);
    // The 3-pixel ring in the message's colour, white inside it, the text over the white in the
    // darker shade of that colour.
    EXPECT_EQ(boxes(color), to_text(box));
    EXPECT_EQ(boxes(message_text_color(color)), to_text(text_box));
    EXPECT_EQ(boxes(COLORS.WHITE), to_text(box.inflate(-6, -6)));
    EXPECT_EQ(log_, (std::vector<RenderCall>{{49, message, message_text_color(color)}}));
  }
}

struct SummaryCase {
  const char* name;
  bool game;  // game summary, else level summary
  std::vector<std::string> lines;
  bool is_last_level;
  Color layer;
  int title_y;
  int first_line_y;
  int hint_y;
  std::string title_key;
  std::string hint_key;
};

TEST_F(Screens, SummariesOverAWhiteLayer) {
  const Color level_layer{255, 254, 253};  // white at 215 over the background
  const Color game_layer{255, 254, 254};   // white at 225
  // clang-format off
  const SummaryCase cases[] = {
      {"level", false, {"맞힌 문항 3 / 4", "점수 3"}, false, level_layer, 370, 430, 560, "complete", "next_level_or_menu"},
      {"last level", false, {"맞힌 문항 4 / 4"}, true, level_layer, 370, 430, 560, "complete", "press_space"},
      {"level, no lines", false, {}, false, level_layer, 370, 430, 560, "complete", "next_level_or_menu"},
      {"game", true, {"전체 점수 65 / 80"}, false, game_layer, 380, 440, 565, "all_complete", "menu"},
      {"game, two lines", true, {"전체 점수 65 / 80", "둘째 줄"}, false, game_layer, 380, 440, 565, "all_complete", "menu"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIRenderer& ui = build(FULL);
    if (c.game) {
      ui.screens().draw_game_complete(c.lines);
    } else {
      ui.screens().draw_level_complete(c.lines, c.is_last_level);
    }
    EXPECT_EQ(boxes(c.layer), to_text(Rect{0, 0, 1440, 900}));
    EXPECT_EQ(boxes(COLORS.SUCCESS), to_text(centred(67, text(c.title_key), 720, c.title_y)));
    std::vector<Rect> lines;
    std::vector<RenderCall> expected_log = {{67, text(c.title_key), COLORS.SUCCESS}};
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      lines.push_back(centred(49, c.lines[i], 720, c.first_line_y + 42 * static_cast<int>(i)));
      expected_log.push_back({49, c.lines[i], COLORS.BLACK});
    }
    expected_log.push_back({34, text(c.hint_key), COLORS.DARK_GRAY});
    EXPECT_EQ(boxes(COLORS.BLACK), to_text(lines));
    EXPECT_EQ(boxes(COLORS.DARK_GRAY), to_text(centred(34, text(c.hint_key), 720, c.hint_y)));
    EXPECT_EQ(log_, expected_log);
  }
}

struct GuideCase {
  int height;
  std::optional<int> small_image_height;  // else the small face's own (7 at 900, 5 at 740)
  int offset;
  int first_line;  // -1: no line drawn
  int last_line;
  int step;  // the room from the first top (110) to the hint, shared by the 16 lines
};

TEST_F(Screens, GuideShowsEveryLineAtOffsetZeroAndScrollsByLines) {
  constexpr int no_line = -1;
  const GuideCase cases[] = {
      // The room ends 4 (34 / 8) above the hint's top, 900 - 26 - 7 / 2: (867 - 110 - 7) / 15.
      {900, {}, 0, 0, 15, 50},
      {740, {}, 0, 0, 15, 39},  // (709 - 110 - 5) / 15
      {900, {}, 1, 1, 15, 50},  // the first line's top, 60, is above the band
      {900, {}, 15, 15, 15, 50},
      {900, {}, 16, no_line, no_line, 50},
      {900, {}, INT_MAX, no_line, no_line, 50},
      // Ink 40 rows tall: at 900 the lines still share the room, (850 - 110 - 40) / 15; at 740
      // sharing it would bring them closer than 40 + 3, so they keep that step and the last
      // three are reached by scrolling.
      {900, 40, 0, 0, 15, 46},
      {740, 40, 0, 0, 12, 43},
      {740, 40, 3, 3, 15, 43},
      {900, 40, 2, 2, 15, 46},
  };
  const auto lines = guide_lines();
  ASSERT_EQ(lines.size(), 16u);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.height << " offset " << c.offset);
    const DisplaySettings display = DisplaySettings::for_screen({1440, c.height});
    small_image_height_ = c.small_image_height;
    build(display).screens().draw_license(c.offset);
    const int small = display.FONT_SIZE_SMALL;
    const int image_height = c.small_image_height.value_or(metrics_for(small).image_height);

    std::vector<Rect> black = {centred(display.FONT_SIZE_LARGE, text("license_title"), 720, 54)};
    std::vector<RenderCall> drawn;
    for (int k = c.first_line; k >= 0 && k <= c.last_line; ++k) {
      const std::string shown = lines[k].empty() ? " " : lines[k];
      const Rect box = placed(small, shown, 42, 110 + c.step * (k - c.first_line));
      black.push_back({box.x, box.y, box.w, image_height});
      drawn.push_back({small, shown, COLORS.BLACK});
    }
    EXPECT_EQ(boxes(COLORS.BLACK), to_text(black));
    const Rect hint = centred(small, text("press_esc"), 720, c.height - 26);
    EXPECT_EQ(boxes(COLORS.DARK_GRAY),
              to_text(Rect{hint.x, c.height - 26 - image_height / 2, hint.w, image_height}));
    if (c.first_line == 0 && c.last_line == 15) {
      std::vector<RenderCall> rendered;
      std::copy_if(log_.begin(), log_.end(), std::back_inserter(rendered),
                   [&](const RenderCall& call) { return call.color == COLORS.BLACK; });
      rendered.erase(rendered.begin());  // the title
      EXPECT_EQ(rendered, drawn);
    }
  }
}

// On a screen narrower than a guide line, the line wraps inside the screen's margins; a list
// item's further rows stand under its text, past the "- ".
TEST_F(Screens, GuideLinesWiderThanTheScreenWrap) {
  DisplaySettings display = DisplaySettings::for_screen({1440, 900});
  display.SCREEN_WIDTH = 200;  // room for 116 pixels, 38 characters of 3 pixels
  build(display).screens().draw_license(0);
  std::vector<Rect> rows = boxes_of(*surface_, COLORS.BLACK);
  rows.erase(rows.begin());  // the title
  EXPECT_GT(rows.size(), 16u);
  bool continued = false;
  for (const Rect& row : rows) {
    EXPECT_GE(row.x, 42) << to_text(row);
    EXPECT_LE(row.right(), 158) << to_text(row);
    continued = continued || row.x == 42 + 6;
  }
  EXPECT_TRUE(continued);
  std::string shown;
  for (const RenderCall& call : log_) {
    if (call.color == COLORS.BLACK && call.size == display.FONT_SIZE_SMALL && call.text != " ") {
      shown += (shown.empty() ? "" : " ") + call.text;
    }
  }
  std::string words;
  std::istringstream in{std::string(LICENSE_TEXT)};
  for (std::string word; in >> word;) {
    words += (words.empty() ? "" : " ") + word;
  }
  std::string shown_words;
  std::istringstream shown_in(shown);
  for (std::string word; shown_in >> word;) {
    shown_words += (shown_words.empty() ? "" : " ") + word;
  }
  EXPECT_EQ(shown_words, words);
}

// Side lines whose ink would run together 30 pixels apart stand further apart, the pair centred
// in the header, and the right column keeps level with the left.
TEST_F(Screens, TopBarSideLinesKeepTheirInkApart) {
  small_image_height_ = 40;
  build(FULL).screens().draw_top_bar({"단계 3", "문항 2 / 4"}, std::nullopt,
                                     std::vector<std::string>{"점수 2"});
  // Ink 40 rows tall, 4 apart (34 / 8): 84 rows, centred in the header's 96 from 16.
  const Rect level = placed(34, "단계 3", 40, 22);
  const Rect question = placed(34, "문항 2 / 4", 40, 66);
  const Rect score = placed(34, "점수 2", 0, 22);
  EXPECT_EQ(boxes(COLORS.BLACK), to_text(std::vector<Rect>{{level.x, 22, level.w, 40},
                                                           {1400 - score.w, 22, score.w, 40},
                                                           {question.x, 66, question.w, 40}}));
}

// A sink in the painter's place that records one of the six operations and hands the other five
// to the painter.
class OneRecorded final : public ScreenSink {
 public:
  OneRecorded(ScreenSink& painter, std::string_view recorded, std::vector<std::string>& calls)
      : painter_(painter), recorded_(recorded), calls_(calls) {}

  void draw_menu() override {
    if (!record("draw_menu", "menu")) {
      painter_.draw_menu();
    }
  }
  void draw_top_bar(const std::vector<std::string>& left, const std::optional<std::string>& center,
                    const std::optional<std::vector<std::string>>& right) override {
    if (!record("draw_top_bar", "top " + left.at(0) + "|" + center.value_or("-") + "|" +
                                    (right ? right->at(0) : "-"))) {
      painter_.draw_top_bar(left, center, right);
    }
  }
  void draw_feedback(const std::string& message, Color color) override {
    if (!record("draw_feedback", "feedback " + message + " " + to_text(color))) {
      painter_.draw_feedback(message, color);
    }
  }
  void draw_level_complete(const std::vector<std::string>& lines, bool last) override {
    if (!record("draw_level_complete", "level " + lines.at(0) + (last ? " last" : " not last"))) {
      painter_.draw_level_complete(lines, last);
    }
  }
  void draw_game_complete(const std::vector<std::string>& lines) override {
    if (!record("draw_game_complete", "game " + lines.at(0))) {
      painter_.draw_game_complete(lines);
    }
  }
  void draw_license(int offset) override {
    if (!record("draw_license", "license " + std::to_string(offset))) {
      painter_.draw_license(offset);
    }
  }

 private:
  bool record(std::string_view operation, const std::string& call) {
    if (operation != recorded_) {
      return false;
    }
    calls_.push_back(call);
    return true;
  }

  ScreenSink& painter_;
  std::string_view recorded_;
  std::vector<std::string>& calls_;
};

// The six operations, each replaced on its own by a sink in the painter's place: the game's call
// lands in the sink, and the painter still paints the other five, which the sink hands back.
TEST_F(Screens, EachScreenOperationCanBeReplacedAlone) {
  struct Operation {
    const char* name;
    std::string recorded;  // what the sink should see
    std::string marker;    // a text only this operation paints
  };
  const std::vector<Operation> operations = {
      {"draw_menu", "menu", lang_.get_title()},
      {"draw_top_bar", "top L-marker|C-marker|-", "L-marker"},
      {"draw_feedback", "feedback F-marker " + to_text(COLORS.ERROR), "F-marker"},
      {"draw_level_complete", "level LC-marker last", "LC-marker"},
      {"draw_game_complete", "game GC-marker", "GC-marker"},
      {"draw_license", "license 3", text("license_title")},
  };
  for (const auto& replaced : operations) {
    SCOPED_TRACE(replaced.name);
    // Only what reaches the faces matters here; drawing clips to the small surface.
    UIRenderer& ui = build(FULL, ScreenSize{64, 64});
    std::vector<std::string> calls;
    const std::unique_ptr<ScreenSink> painter = paint_screens(ui);
    ui.replace_screens(std::make_unique<OneRecorded>(*painter, replaced.name, calls));
    ScreenSink& screens = ui.screens();
    screens.draw_menu();
    screens.draw_top_bar({"L-marker"}, std::string("C-marker"));
    screens.draw_feedback("F-marker", COLORS.ERROR);
    screens.draw_level_complete({"LC-marker"}, true);
    screens.draw_game_complete({"GC-marker"});
    screens.draw_license(3);
    EXPECT_EQ(calls, std::vector<std::string>{replaced.recorded});
    for (const auto& other : operations) {
      const bool painted = std::any_of(log_.begin(), log_.end(), [&](const RenderCall& call) {
        return call.text == other.marker;
      });
      EXPECT_EQ(painted, &other != &replaced) << other.name;
    }
  }
}

}  // namespace

}  // namespace seulgi
