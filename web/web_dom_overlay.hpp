#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/choice_engine.hpp"
#include "game/host_page.hpp"
#include "game/overlay_capture.hpp"
#include "web/json_text.hpp"

namespace seulgi {

// The browser build's overlay: the host page draws the menu, the heads-up bar, the feedback
// message, the dialogs and every question text over the canvas, from one JSON state payload that
// the game hands over after each frame's draw; it sends back action words from its buttons.

// The state payload; its keys cross to the page in this order.
struct StatePayload {
  bool menuVisible = false;
  bool hudVisible = false;
  bool modalVisible = false;
  bool blockPointer = false;
  std::vector<std::string> leftLines;
  std::vector<std::string> rightLines;
  std::string centerLine;
  std::vector<ContentBlock> contentBlocks;
  std::string toastText;
  // The dialog's eight fields, all empty without a dialog.
  ModalRecord dialog;
  // The player's text size, "normal" or "large": the page sets its own texts to match.
  std::string textSize = "normal";
  // Whether the menu offers "이어서 하기", and the practice's length.
  bool practiceResume = false;
  int practiceLength = DEFAULT_PRACTICE_LENGTH;
  // The state's word where the page must know it ("player_pick"); empty, and left out of the
  // JSON, everywhere else.
  std::string state;
  friend bool operator==(const StatePayload&, const StatePayload&) = default;
};

JsonValue payload_json(const StatePayload& payload);

// An absent value becomes "", any other its text.
std::string _safe_text(const std::optional<std::string>& value);

// The one link to the page's overlay object, looked up afresh at every call.
class BrowserOverlayBridge {
 public:
  // `page` is null where there is no host page.
  explicit BrowserOverlayBridge(HostPage* page) : page_(page) {}

  // Asks the page to give keyboard focus back to the canvas.
  void focus();
  // The page's pending action word, or absent ("", false, 0 and absent values mean none).
  std::optional<std::string> consume_action();
  // Hands the payload's text to the page unless it is the text handed over last.
  void sync(const StatePayload& payload);

  const std::optional<std::string>& cache() const { return _cache; }

 private:
  HostPage* _bridge() const;

  HostPage* page_;
  std::optional<StatePayload> _payload;
  std::optional<std::string> _cache;
};

// The game's dialogs, from the arguments the game passes to the matching screen operation.
ModalRecord _capture_level_complete(const ChoiceGame& game,
                                    const std::vector<std::string>& summary_lines = {},
                                    bool is_last_level = false);
ModalRecord _capture_game_complete(
    const std::optional<std::vector<std::string>>& summary_lines = std::nullopt);
ModalRecord _capture_license();
// The practice's summary as the page's dialog.
ModalRecord _capture_practice_summary(const ChoiceGame& game);

StatePayload _build_payload(const ChoiceGame& game);

// In the browser build: turns the renderer's screens into recorders for the page and hooks the
// action before each update and the payload after each draw. Elsewhere the game is unchanged.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle);

void _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);
// The effects of "start" and "menu"; "next" is the game's own `_go_next_level`, the practice's
// words the practice's own flow.
void _reset_start_fields(ChoiceGame& game);
void _back_to_menu(ChoiceGame& game);

}  // namespace seulgi
