/*
 * Builds the report page as one string, in the order the browser parses it: styles, an empty
 * placeholder, the data as JSON, then the scripts. The data gets a second escaping pass on its way
 * in. A final inline call starts the rendering once all of that is in place.
 */
#include "tools/report_html.hpp"

#include "web/json_text.hpp"

namespace seulgi {

std::string embedded_report_data(std::span<const RecordsFile> files,
                                 std::span<const Player> players) {
  JsonArray list;
  for (const RecordsFile& file : files) {
    list.emplace_back(
        JsonObject{{"source", file.source}, {"csv", file.csv}, {"player", file.player}});
  }
  JsonArray people;
  for (const Player& player : players) {
    people.emplace_back(
        JsonObject{{"id", player.id}, {"name", player.name}, {"colour", player.colour}});
  }
  // ASCII only, so U+2028, U+2029 and any ill-formed byte are escapes as well.
  const std::string json =
      json_dumps(JsonObject{{"files", std::move(list)}, {"players", std::move(people)}});
  std::string safe;
  safe.reserve(json.size());
  for (const char c : json) {
    switch (c) {
      case '<':
        safe += "\\u003c";
        break;
      case '>':
        safe += "\\u003e";
        break;
      case '&':
        safe += "\\u0026";
        break;
      default:
        safe += c;
    }
  }
  return safe;
}

std::string report_html(std::span<const RecordsFile> files, std::span<const Player> players) {
  std::string html =
      "<!DOCTYPE html>\n"
      "<html lang=\"ko\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>슬기곳간 기록</title>\n"
      "<style>\n";
  html += records_view_styles();
  // The browser does not run a script element of type application/json; it only holds the text.
  html +=
      "</style>\n"
      "</head>\n"
      "<body class=\"seulgi-records-report\">\n"
      "<main>\n"
      "<h1>슬기곳간 기록</h1>\n"
      "<p class=\"records-source\">기록 파일: <span id=\"records-source\"></span></p>\n"
      "<div id=\"records\"></div>\n"
      "<noscript><p>이 보고서는 자바스크립트를 켜야 보입니다.</p></noscript>\n"
      "</main>\n"
      "<script type=\"application/json\" id=\"records-data\">";
  html += embedded_report_data(files, players);
  html +=
      "</script>\n"
      "<script>\n";
  // Appended without escaping, as the styles are, so none of these scripts may contain a closing
  // script tag.
  html += records_content_script();
  html +=
      "</script>\n"
      "<script>\n";
  html += records_items_script();
  html +=
      "</script>\n"
      "<script>\n";
  html += records_view_script();
  html +=
      "</script>\n"
      "<script>SeulgiRecords.renderEmbedded(document);</script>\n"
      "</body>\n"
      "</html>\n";
  return html;
}

}  // namespace seulgi
