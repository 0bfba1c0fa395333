#include "web/web_dom_overlay.hpp"

#include <memory>
#include <utility>

#include "game/content_data.hpp"

namespace seulgi {

namespace {

JsonArray _text_array(const std::vector<std::string>& texts) {
  return JsonArray(texts.begin(), texts.end());
}

JsonValue _block_json(const ContentBlock& block) {
  return JsonObject{
      {"x", block.x},
      {"y", block.y},
      {"w", block.w},
      {"h", block.h},
      {"text", block.text},
      {"fontSize", block.fontSize},
      {"fontWeight", block.fontWeight},
      {"color", block.color},
      {"paddingX", block.paddingX},
      {"paddingY", block.paddingY},
      {"lineHeight", block.lineHeight},
  };
}

// The screens recorded for the page instead of painted: each writes into the record the game
// holds as its capture at the time of the call. The menu is the page's own, so it records
// nothing.
class OverlayScreens final : public ScreenSink {
 public:
  explicit OverlayScreens(ChoiceGame& game) : game_(game) {}

  void draw_menu() override {}
  void draw_top_bar(const std::vector<std::string>& left_lines,
                    const std::optional<std::string>& center_line,
                    const std::optional<std::vector<std::string>>& right_lines) override {
    game_.overlay_capture.hud = HudRecord{
        .left_lines = left_lines,
        .center_line = _safe_text(center_line),
        .right_lines = right_lines.value_or(std::vector<std::string>{}),
    };
  }
  void draw_feedback(const std::string& text, Color) override {
    game_.overlay_capture.toast = text;
  }
  void draw_level_complete(const std::vector<std::string>& summary_lines,
                           bool is_last_level) override {
    game_.overlay_capture.modal = _capture_level_complete(game_, summary_lines, is_last_level);
  }
  void draw_game_complete(const std::vector<std::string>& summary_lines) override {
    game_.overlay_capture.modal = _capture_game_complete(summary_lines);
  }
  void draw_license(int) override { game_.overlay_capture.modal = _capture_license(); }

 private:
  ChoiceGame& game_;
};

// The length a "practice_length_N" word names, if N is one the menu offers.
std::optional<int> _practice_length_word(std::string_view word) {
  for (const int length : PRACTICE_LENGTHS) {
    if (word == "practice_length_" + std::to_string(length)) {
      return length;
    }
  }
  return std::nullopt;
}

}  // namespace

JsonValue payload_json(const StatePayload& payload) {
  JsonArray blocks;
  for (const ContentBlock& block : payload.contentBlocks) {
    blocks.push_back(_block_json(block));
  }
  JsonObject json{
      {"menuVisible", payload.menuVisible},
      {"hudVisible", payload.hudVisible},
      {"modalVisible", payload.modalVisible},
      {"blockPointer", payload.blockPointer},
      {"leftLines", _text_array(payload.leftLines)},
      {"rightLines", _text_array(payload.rightLines)},
      {"centerLine", payload.centerLine},
      {"contentBlocks", std::move(blocks)},
      {"toastText", payload.toastText},
      {"modalKicker", payload.dialog.modalKicker},
      {"modalTitle", payload.dialog.modalTitle},
      {"modalBody", payload.dialog.modalBody},
      {"modalLines", _text_array(payload.dialog.modalLines)},
      {"primaryAction", payload.dialog.primaryAction},
      {"primaryLabel", payload.dialog.primaryLabel},
      {"secondaryAction", payload.dialog.secondaryAction},
      {"secondaryLabel", payload.dialog.secondaryLabel},
      {"textSize", payload.textSize},
      {"practiceResume", payload.practiceResume},
      {"practiceLength", payload.practiceLength},
  };
  if (!payload.state.empty()) {
    json.emplace_back("state", payload.state);
  }
  return json;
}

std::string _safe_text(const std::optional<std::string>& value) {
  return value.value_or("");
}

HostPage* BrowserOverlayBridge::_bridge() const {
  return page_ != nullptr && page_->overlay_present() ? page_ : nullptr;
}

void BrowserOverlayBridge::focus() {
  if (HostPage* page = _bridge()) {
    page->focus_canvas();
  }
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
  HostPage* page = _bridge();
  if (page == nullptr) {
    return std::nullopt;
  }
  const PageValue value = page->consume_action();
  switch (value.kind) {
    case PageValue::Kind::text:
      if (value.text.empty()) {
        return std::nullopt;
      }
      return value.text;
    case PageValue::Kind::boolean:
      if (!value.boolean) {
        return std::nullopt;
      }
      return "true";
    case PageValue::Kind::number:
      if (value.number == 0) {
        return std::nullopt;
      }
      return js_number_text(value.number);
    case PageValue::Kind::absent:
      break;
  }
  return std::nullopt;
}

void BrowserOverlayBridge::sync(const StatePayload& payload) {
  HostPage* page = _bridge();
  if (page == nullptr) {
    return;
  }
  // Nearly every frame gives the payload of the frame before, whose text need not be made again.
  if (_payload == payload) {
    return;
  }
  _payload = payload;
  std::string text = json_dumps(payload_json(payload));
  if (_cache == text) {
    return;
  }
  // Cached before the hand-over, so a text the page failed to take is not offered again.
  _cache = text;
  page->set_state(text);
}

ModalRecord _capture_level_complete([[maybe_unused]] const ChoiceGame& game,
                                    const std::vector<std::string>& summary_lines,
                                    [[maybe_unused]] bool is_last_level) {
  return ModalRecord{
      .modalKicker = std::string(LEVEL_COMPLETE_DIALOG.kicker),
      .modalTitle = std::string(LEVEL_COMPLETE_DIALOG.title),
      .modalBody = std::string(LEVEL_COMPLETE_DIALOG.body),
      .modalLines = summary_lines,
      .primaryAction = "next",
      .primaryLabel = std::string(LEVEL_COMPLETE_DIALOG.primary),
      .secondaryAction = "menu",
      .secondaryLabel = std::string(LEVEL_COMPLETE_DIALOG.secondary),
  };
}

ModalRecord _capture_game_complete(const std::optional<std::vector<std::string>>& summary_lines) {
  return ModalRecord{
      .modalKicker = std::string(GAME_COMPLETE_DIALOG.kicker),
      .modalTitle = std::string(GAME_COMPLETE_DIALOG.title),
      .modalBody = std::string(GAME_COMPLETE_DIALOG.body),
      .modalLines = summary_lines.value_or(std::vector<std::string>{}),
      .primaryAction = "menu",
      .primaryLabel = std::string(GAME_COMPLETE_DIALOG.primary),
      .secondaryAction = "",
      .secondaryLabel = "",
  };
}

ModalRecord _capture_license() {
  return ModalRecord{
      .modalKicker = std::string(GUIDE_DIALOG.kicker),
      .modalTitle = std::string(GUIDE_DIALOG.title),
      .modalBody = std::string(GUIDE_DIALOG.body),
      .modalLines = {},
      .primaryAction = "menu",
      .primaryLabel = std::string(GUIDE_DIALOG.primary),
      .secondaryAction = "",
      .secondaryLabel = "",
  };
}

ModalRecord _capture_practice_summary(const ChoiceGame& game) {
  const LanguageManager& lang = game.language_manager;
  return ModalRecord{
      .modalKicker = lang.get_text("practice_title"),
      .modalTitle = lang.get_text("practice_done"),
      .modalBody = "",
      .modalLines = game.practice_screen.summary,
      .primaryAction = "menu",
      .primaryLabel = lang.get_text("practice_to_menu"),
      .secondaryAction = "",
      .secondaryLabel = "",
  };
}

StatePayload _build_payload(const ChoiceGame& game) {
  const OverlayCapture& capture = game.overlay_capture;
  const GameState state = game.state;
  // A practice question is a play state for the page: the top bar and the text blocks.
  const bool play_state = is_play_state(state) || state == GameState::PRACTICE_QUESTION ||
                          state == GameState::PRACTICE_ANSWERED;

  std::optional<ModalRecord> modal = capture.modal;
  if (!modal) {
    if (state == GameState::LICENSE) {
      modal = _capture_license();
    } else if (state == GameState::GAME_COMPLETE) {
      modal = _capture_game_complete();
    } else if (state == GameState::LEVEL_COMPLETE) {
      modal = _capture_level_complete(game);
    } else if (state == GameState::PRACTICE_SUMMARY) {
      modal = _capture_practice_summary(game);
    }
  }
  const HudRecord hud = capture.hud.value_or(HudRecord{});

  // The picker's names are texts over the canvas, pressed through it as answers are.
  const bool picking = state == GameState::PLAYER_PICK;
  std::vector<ContentBlock> blocks;
  if (play_state || picking) {
    try {
      blocks = game._build_web_content_blocks();
    } catch (...) {
      blocks.clear();
    }
  }

  const bool menu_visible = state == GameState::MENU;
  return StatePayload{
      .menuVisible = menu_visible,
      .hudVisible = play_state,
      .modalVisible = modal.has_value(),
      .blockPointer = menu_visible || modal.has_value(),
      .leftLines = hud.left_lines,
      .rightLines = hud.right_lines,
      .centerLine = hud.center_line,
      .contentBlocks = std::move(blocks),
      // The menu's toast says only that the practice cannot start.
      .toastText = play_state ? capture.toast : game.practice_screen.unavailable,
      .dialog = modal.value_or(ModalRecord{}),
      .textSize = game.text_size == TextSize::LARGE ? "large" : "normal",
      .practiceResume = menu_visible && practice_can_resume(game),
      .practiceLength = game.practice_length,
      .state = picking ? std::string(state_value(state)) : std::string(),
  };
}

ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, [[maybe_unused]] std::string_view bundle) {
  // The bundle picks a heads-up formatter for renderers of the family that draw a game-info
  // panel; this game's renderer has none, so it changes nothing here.
  if (!game.platform.IS_WEB_PLATFORM) {
    return game;
  }
  auto bridge = std::make_shared<BrowserOverlayBridge>(game.page);
  game.overlay_capture = OverlayCapture{};

  game.ui_renderer.replace_screens(std::make_unique<OverlayScreens>(game));

  game.hooks.before_update = [&game, bridge] {
    _handle_action(game, bridge->consume_action(), *bridge);
  };
  game.hooks.before_draw = [&game] {
    game.overlay_capture = OverlayCapture{};
    try {
      game._reset_web_content_blocks();
    } catch (...) {
      // The game's draw empties the blocks again before it adds any.
    }
  };
  game.hooks.after_draw = [&game, bridge] { bridge->sync(_build_payload(game)); };
  return game;
}

void _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge) {
  if (!action) {
    return;
  }
  const GameState state = game.state;
  if (*action == "start" && state == GameState::MENU) {
    _reset_start_fields(game);
    game.request_start(StartMode::game);
  } else if ((*action == "text_large" || *action == "text_normal") && state == GameState::MENU) {
    // The page keeps the choice itself, in its local storage.
    game.set_text_size(*action == "text_large" ? TextSize::LARGE : TextSize::NORMAL);
  } else if (*action == "practice" && state == GameState::MENU) {
    _reset_start_fields(game);
    game.request_start(StartMode::practice);
  } else if (*action == "practice_resume" && state == GameState::MENU &&
             practice_can_resume(game)) {
    _reset_start_fields(game);
    game.request_start(StartMode::practice_resume);
  } else if (const std::optional<int> length = _practice_length_word(*action);
             length && state == GameState::MENU) {
    // The page keeps nothing of its own: the length comes back in the payload.
    game.set_practice_length(*length);
  } else if (*action == "next" && state == GameState::LEVEL_COMPLETE) {
    game._go_next_level();
  } else if (*action == "menu" &&
             (state == GameState::LEVEL_COMPLETE || state == GameState::GAME_COMPLETE ||
              state == GameState::LICENSE || state == GameState::PRACTICE_SUMMARY)) {
    _back_to_menu(game);
  } else {
    return;
  }
  bridge.focus();
}

void _reset_start_fields(ChoiceGame& game) {
  game.total_score = 0;
  game.total_trials = 0;
  game.license_scroll_offset = 0;
  game.summary_lines.clear();
  game.feedback_text.clear();
  game.feedback_timer = 0;
}

// The menu, as Esc reaches it during play, with the guide's position and the summary cleared too.
// A session is open only in play and on the level summary, so only those leave a "stopped" row.
void _back_to_menu(ChoiceGame& game) {
  game.license_scroll_offset = 0;
  game.summary_lines.clear();
  if (game.state == GameState::PRACTICE_QUESTION || game.state == GameState::PRACTICE_ANSWERED ||
      game.state == GameState::PRACTICE_SUMMARY) {
    leave_practice(game);
    return;
  }
  game._go_menu();
}

}  // namespace seulgi
