#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace seulgi {

inline constexpr std::string_view GAME_TITLE = "슬기곳간";
inline constexpr std::string_view GAME_SUBTITLE = "생활에서 겪는 일을 어떻게 풀지 골라 보세요.";

inline constexpr std::string_view LICENSE_TEXT =
    "슬기곳간 안내\n"
    "\n"
    "연구 힌트\n"
    "- 대규모 연구에서 추론 훈련을 받은 어르신들이 십 년 뒤에도\n"
    "  일상생활을 스스로 해내는 힘이 더 잘 유지되었다는 보고가 있습니다.\n"
    "- 추상적인 문제보다 실제로 겪을 법한 상황이 훨씬 도움이 됩니다.\n"
    "\n"
    "조작 방법\n"
    "- 생활에서 겪는 상황이 나옵니다.\n"
    "- 가장 알맞은 해결 방법을 골라 누르세요.\n"
    "- 여러 가지가 그럴듯해 보일 수 있습니다. 무엇이 문제를 실제로 푸는지 생각해 보세요.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 15> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "생활에서 겪는 일을 어떻게 풀지 골라 보세요."},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"complete", "단계를 마쳤습니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
    {"press_i", "I: 게임 안내"},
    {"license_title", "게임 안내"},
    {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
    {"pick_answer", "가장 알맞은 방법을 골라 주세요."},
    {"correct", "좋은 판단입니다."},
    {"wrong", "다시 한 번 생각해 보세요."},
}};

class LanguageManager {
 public:
  // The catalogue's text, or the key itself when the catalogue has none.
  std::string get_text(std::string_view key) const;
  std::string get_current_language() const { return "ko"; }
  std::string get_title() const { return std::string(GAME_TITLE); }
  std::string get_subtitle() const { return std::string(GAME_SUBTITLE); }
  std::string get_license_text() const { return std::string(LICENSE_TEXT); }
};

}  // namespace seulgi
