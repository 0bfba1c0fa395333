/*
 * Runs the desktop's player management as a small state machine over the game's state and its
 * `people_screen`. Keys and presses both end in a PeopleTarget, and `act` carries out its action:
 * it switches screen, changes the page or colour, or starts a save or a removal. `people_targets`
 * is the one source of which buttons exist and in what order, so focus, presses and drawing agree.
 * Changes are made on a copy of the player list, which is saved to the store before the game
 * reloads its own. A new screen or a changed list needs `lay_out_people_screen` before buttons are
 * looked up again.
 */
#include "game/people_mode.hpp"

#include <algorithm>
#include <variant>

#include "game/choice_engine.hpp"
#include "game/people_screens.hpp"
#include "game/player_folders.hpp"

namespace seulgi {

namespace {

bool can_add(const ChoiceGame& game) {
  return game.player_store() != nullptr;
}

std::string problem_text(const ChoiceGame& game, NameProblem problem) {
  switch (problem) {
    case NameProblem::empty:
      return game.language_manager.get_text("people_name_empty");
    case NameProblem::taken:
      return game.language_manager.get_text("people_name_taken");
    case NameProblem::full:
      return game.language_manager.get_text("people_full");
  }
  return {};
}

void show_list(ChoiceGame& game) {
  PeopleScreen& people = game.people_screen;
  // The old state has to be read before it is overwritten below: the name screen is the one that
  // started text input, which must end when that screen is left.
  if (game.state == GameState::PEOPLE_NAME) {
    game.media.stop_text_input();
  }
  people.asking = PeopleAsking::nothing;
  people.focus = 0;
  game.state = GameState::PEOPLE;
  lay_out_people_screen(game);
}

// An empty `subject` means a new player, which is how `save` later tells adding from changing.
void show_name(ChoiceGame& game, std::string subject, std::string_view name, int colour) {
  PeopleScreen& people = game.people_screen;
  people.subject = std::move(subject);
  people.field.set(name);
  people.colour = colour;
  people.message.clear();
  // The colour buttons come first in `people_targets`, so a colour's index is also its focus:
  // colour 3 starts with focus 3.
  people.focus = colour;
  people.focus_visible = false;
  game.state = GameState::PEOPLE_NAME;
  lay_out_people_screen(game);
}

// Focus index 1 is the keep button in the pair `people_targets` gives while a question is open.
void ask(ChoiceGame& game, PeopleAsking asking) {
  PeopleScreen& people = game.people_screen;
  people.asking = asking;
  // "그만두기" first: a removal is never one key away.
  people.focus = 1;
  lay_out_people_screen(game);
}

// Keeps `list` in the store; says so on the screen when it could not.
bool keep(ChoiceGame& game, const PlayerList& list) {
  if (game.player_store() == nullptr || !game.player_store()->save(list.format())) {
    game.people_screen.message = game.language_manager.get_text("people_not_saved");
    return false;
  }
  // Reached only after a successful save. The callers change a copy, so after a failed one the
  // game's own list is still as it was.
  game.reload_players();
  return true;
}

void save(ChoiceGame& game) {
  PeopleScreen& people = game.people_screen;
  // What the field shows is saved, a syllable still being composed included.
  const std::string name = people.field.text() + people.field.composition();
  PlayerList changed = game.players;
  std::optional<NameProblem> problem;
  // The list decides whether the change is allowed; on a problem `changed` is dropped and the
  // screen stays open with what was typed.
  if (people.subject.empty()) {
    problem = changed.add(name, people.colour).problem;
  } else {
    problem = changed.change(people.subject, name, people.colour);
  }
  if (problem) {
    people.message = problem_text(game, *problem);
    return;
  }
  if (keep(game, changed)) {
    show_list(game);
  }
}

void remove(ChoiceGame& game) {
  PeopleScreen& people = game.people_screen;
  std::vector<std::filesystem::path> folders = people.record_folders;
  // `unique` drops only equal neighbours, hence the sort: {b, a, b} becomes {a, b}. A folder
  // listed twice is then handled once.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  bool moved = true;
  for (const std::filesystem::path& folder : folders) {
    moved = moved && move_player_records_aside(folder, people.subject);
  }
  people.asking = PeopleAsking::nothing;
  people.focus = 0;
  if (!moved) {
    // The player stays, so that no record is left without its name.
    people.message = game.language_manager.get_text("people_not_moved");
  } else {
    PlayerList changed = game.players;
    changed.remove(people.subject);
    if (keep(game, changed)) {
      people.message.clear();
    }
  }
  // One player fewer can mean one page fewer, and the layout brings the page back into range.
  lay_out_people_screen(game);
}

// Carries out a button's effect, whether it came from a key or a press. `people_key` passes some
// targets with an empty rectangle, so nothing here may depend on `rect`.
void act(ChoiceGame& game, const PeopleTarget& target) {
  PeopleScreen& people = game.people_screen;
  const std::vector<Player>& players = game.players.players();
  // A lambda, so that only the row actions index the list. For the others `target.index` is no
  // player's place, and the list may be empty, as when the first player is added.
  const auto player = [&]() -> const Player& {
    return players[static_cast<std::size_t>(target.index)];
  };
  switch (target.action) {
    case PeopleAction::rename:
      show_name(game, player().id, player().name, player().colour);
      break;
    case PeopleAction::remove:
      people.subject = player().id;
      people.message.clear();
      ask(game, PeopleAsking::remove);
      break;
    case PeopleAction::page_back:
    case PeopleAction::page_next:
      people.page += target.action == PeopleAction::page_next ? 1 : -1;
      people.focus = 0;
      lay_out_people_screen(game);
      break;
    case PeopleAction::add:
      show_name(game, {}, {}, game.players.free_colour());
      break;
    case PeopleAction::menu:
      people.message.clear();
      people.focus_visible = false;
      game.state = GameState::MENU;
      break;
    case PeopleAction::confirm:
      // A removal needs two confirmations: the first changes the question, the second removes.
      // `people_targets` offers this action only while a question is open, so `asking` is not
      // `nothing` here.
      if (people.asking == PeopleAsking::remove) {
        ask(game, PeopleAsking::remove_again);
      } else {
        remove(game);
      }
      break;
    case PeopleAction::keep:
      people.asking = PeopleAsking::nothing;
      people.focus = 0;
      break;
    case PeopleAction::colour:
      people.colour = target.index;
      break;
    case PeopleAction::save:
      save(game);
      break;
    case PeopleAction::cancel:
      people.message.clear();
      show_list(game);
      break;
  }
}

// The focus one button on (`step` 1) or back (-1), staying at either end.
void move_focus(ChoiceGame& game, int step) {
  PeopleScreen& people = game.people_screen;
  const auto count = static_cast<int>(people_targets(game).size());
  // The inner `max` keeps the upper bound from falling below 0 when there are no buttons, which
  // `clamp` doesn't allow. With 8 buttons, a step on from focus 7 stays at 7.
  people.focus = std::clamp(people.focus + step, 0, std::max(0, count - 1));
  people.focus_visible = true;
  const std::vector<PeopleTarget> targets = people_targets(game);
  if (game.state == GameState::PEOPLE_NAME && !targets.empty() &&
      targets[static_cast<std::size_t>(people.focus)].action == PeopleAction::colour) {
    // The colours are chosen as the focus reaches them, as radio buttons are.
    people.colour = targets[static_cast<std::size_t>(people.focus)].index;
  }
}

void act_on_focus(ChoiceGame& game) {
  const std::vector<PeopleTarget> targets = people_targets(game);
  if (targets.empty()) {
    return;
  }
  PeopleScreen& people = game.people_screen;
  people.focus_visible = true;
  // Clamped because the buttons may have become fewer since the focus was set. `targets` is this
  // function's own copy, so the target stays valid while `act` changes the layout.
  act(game, targets[static_cast<std::size_t>(
                std::clamp(people.focus, 0, static_cast<int>(targets.size()) - 1))]);
}

int step_of(Key key) {
  switch (key) {
    case Key::Right:
    case Key::Down:
    case Key::Tab:
      return 1;
    case Key::Left:
    case Key::Up:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

// `focus` is an index into this list, so its order matters: `show_name` counts on the colours
// coming first, and `ask` on the keep button being second. Outside the two people states the list
// is empty.
std::vector<PeopleTarget> people_targets(const ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  std::vector<PeopleTarget> targets;
  if (game.state == GameState::PEOPLE_NAME) {
    const PeopleNameLayout& layout = people.name_layout;
    for (std::size_t i = 0; i < layout.colours.size(); ++i) {
      targets.push_back({layout.colours[i], PeopleAction::colour, static_cast<int>(i)});
    }
    targets.push_back({layout.save, PeopleAction::save});
    targets.push_back({layout.cancel, PeopleAction::cancel});
    return targets;
  }
  if (game.state != GameState::PEOPLE) {
    return targets;
  }
  if (people.asking != PeopleAsking::nothing) {
    targets.push_back({people.ask_layout.remove, PeopleAction::confirm});
    targets.push_back({people.ask_layout.keep, PeopleAction::keep});
    return targets;
  }
  const PeopleLayout& layout = people.layout;
  const int first = people.page * layout.per_page;
  for (std::size_t r = 0; r < layout.rows.size(); ++r) {
    // The player's place in the whole list, not on the page: counted from 0, row 1 of page 2 with
    // 4 per page is player 9.
    const int index = first + static_cast<int>(r);
    targets.push_back({layout.rows[r].rename, PeopleAction::rename, index});
    targets.push_back({layout.rows[r].remove, PeopleAction::remove, index});
  }
  if (layout.paged) {
    if (people.page > 0) {
      targets.push_back({layout.page_back, PeopleAction::page_back});
    }
    if (first + layout.per_page < static_cast<int>(game.players.players().size())) {
      targets.push_back({layout.page_next, PeopleAction::page_next});
    }
  }
  if (layout.can_add) {
    targets.push_back({layout.add, PeopleAction::add});
  }
  targets.push_back({layout.menu, PeopleAction::menu});
  return targets;
}

void open_people(ChoiceGame& game) {
  if (game.platform.IS_WEB_PLATFORM || game.state != GameState::MENU) {
    return;
  }
  PeopleScreen& people = game.people_screen;
  people.message.clear();
  people.page = 0;
  people.focus_visible = false;
  show_list(game);
}

bool people_key(ChoiceGame& game, Key key) {
  PeopleScreen& people = game.people_screen;
  switch (game.state) {
    case GameState::MENU:
      if (key == Key::M && !game.platform.IS_WEB_PLATFORM) {
        open_people(game);
        return true;
      }
      return false;
    case GameState::PEOPLE:
      // Escape steps back one level: out of an open question first, and from the plain list to the
      // menu.
      if (key == Key::Escape) {
        act(game,
            {{}, people.asking == PeopleAsking::nothing ? PeopleAction::menu : PeopleAction::keep});
      } else if (key == Key::Space || key == Key::Return || key == Key::KeypadEnter) {
        act_on_focus(game);
      } else if (const int step = step_of(key); step != 0) {
        move_focus(game, step);
      }
      return true;
    case GameState::PEOPLE_NAME:
      // Space and the letters arrive as typed text as well; only these keys act here.
      if (key == Key::Escape) {
        act(game, {{}, PeopleAction::cancel});
      } else if ((key == Key::Return || key == Key::KeypadEnter) && !people.field.composing()) {
        // Enter saves from a colour button as well; only a visible focus on cancel makes it
        // cancel. The name screen has at least save and cancel, so `targets` isn't empty.
        const std::vector<PeopleTarget> targets = people_targets(game);
        const bool on_cancel =
            people.focus_visible &&
            targets[static_cast<std::size_t>(people.focus)].action == PeopleAction::cancel;
        act(game, {{}, on_cancel ? PeopleAction::cancel : PeopleAction::save});
      } else if (key == Key::Backspace && !people.field.composing()) {
        // While composing, the input method takes Backspace back within its syllable.
        people.field.backspace();
        people.message.clear();
      } else if (const int step = step_of(key); step != 0) {
        move_focus(game, step);
      }
      return true;
    default:
      return false;
  }
}

void people_text(ChoiceGame& game, const InputEvent& event) {
  if (game.state != GameState::PEOPLE_NAME) {
    return;
  }
  PeopleScreen& people = game.people_screen;
  if (const auto* typed = std::get_if<TextInputEvent>(&event)) {
    people.field.type(typed->text);
    people.message.clear();
  } else if (const auto* composing = std::get_if<TextEditingEvent>(&event)) {
    people.field.compose(composing->text, composing->cursor);
  }
}

void people_pressed(ChoiceGame& game, Point pointer_pos) {
  const std::vector<PeopleTarget> targets = people_targets(game);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].rect.contains(pointer_pos.x, pointer_pos.y)) {
      // Set before `act`, which may give the focus a new place for the next screen. The focus is
      // hidden after a press, yet the keys go on from the button pressed.
      game.people_screen.focus = static_cast<int>(i);
      game.people_screen.focus_visible = false;
      act(game, targets[i]);
      return;
    }
  }
}

bool people_menu_pressed(ChoiceGame& game, Point pointer_pos) {
  if (!people_menu_rect(game.display).contains(pointer_pos.x, pointer_pos.y)) {
    return false;
  }
  open_people(game);
  return true;
}

void lay_out_people_screen(ChoiceGame& game) {
  PeopleScreen& people = game.people_screen;
  // The remembered sizes belong to the old boxes and faces.
  people.fitted_sizes.clear();
  const DisplaySettings& display = game.display;
  if (game.state == GameState::PEOPLE) {
    const auto count = static_cast<int>(game.players.players().size());
    // `people_pages` is at least 1, so the range is valid for an empty list too. Removing the
    // fifth player at 4 per page takes page 1 back to 0.
    people.page = std::clamp(people.page, 0, people_pages(display, count) - 1);
    int colour_width = 0;
    for (const PlayerColour& colour : PLAYER_COLOURS) {
      // The widest colour name sets the column's width, so the players' names line up whatever
      // their colours.
      colour_width = std::max(colour_width, game.ui_renderer.font_small->measure(colour.name));
    }
    people.layout = lay_out_people(display, count, people.page, can_add(game), colour_width);
    people.ask_layout = lay_out_people_ask(display);
  } else if (game.state == GameState::PEOPLE_NAME) {
    people.name_layout = lay_out_people_name(
        display,
        game.ui_renderer.font_medium->measure(game.language_manager.get_text("people_name")));
    // Said again after a resize, so that the input method's window stays beside the field.
    game.media.start_text_input(people.name_layout.field);
  }
}

namespace {

// Holds no state of its own; what the screens remember is in `game.people_screen`.
class DesktopPeople : public PeopleManager {
 public:
  bool key(ChoiceGame& game, Key key) override { return people_key(game, key); }
  void text(ChoiceGame& game, const InputEvent& event) override { people_text(game, event); }
  void pressed(ChoiceGame& game, Point pointer_pos) override { people_pressed(game, pointer_pos); }
  bool menu_pressed(ChoiceGame& game, Point pointer_pos) override {
    return people_menu_pressed(game, pointer_pos);
  }
  void lay_out(ChoiceGame& game) override { lay_out_people_screen(game); }
  void draw_menu_button(ChoiceGame& game) override { draw_people_menu_button(game); }
  void draw(ChoiceGame& game) override { draw_people(game); }
};

}  // namespace

std::shared_ptr<PeopleManager> make_people_manager() {
  return std::make_shared<DesktopPeople>();
}

}  // namespace seulgi
