#pragma once

#include <span>
#include <string>
#include <string_view>

namespace seulgi {

// The records view's script and styles (web/records_view.js, web/records.css), the content
// script (content.js) that gives the view the session file's facts, and the items script
// (record_items.js) that gives it each question's text and right answer, compiled in.
std::string_view records_view_script();
std::string_view records_view_styles();
std::string_view records_content_script();
std::string_view records_items_script();

// One session file's text as read, and where it was read (its path).
struct RecordsFile {
  std::string_view csv;
  std::string_view source;
};

// One self-contained HTML file showing the session files `files` as one record: the view's
// scripts and styles and the data inlined, and a policy that lets the page fetch nothing.
std::string report_html(std::span<const RecordsFile> files);

// The files as JSON that may stand inside an HTML script element: besides JSON's own escapes,
// every '<', '>' and '&' is written as a \u escape, so no text can end the element.
std::string embedded_report_data(std::span<const RecordsFile> files);

}  // namespace seulgi
