/*
 * Turns figures that the caller has already gathered into complete HTML pages or JSON texts;
 * nothing here reads the store or keeps state between calls. The HTML functions build a body by
 * joining strings and pass it to page(), which adds the head, the style and the heading. The JSON
 * functions fill an ordered object, so the keys come out in the order they are set. Both forms
 * share playerName and dayText, which keeps the names and dates in them alike.
 */
#include "server/pages/Pages.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace server {

namespace {

// The game's palette: the night sky behind the menu, cream text, gold titles on wooden plates outlined in
// the game's outline colour.
const char* const STYLE = R"(<style>
  body { margin: 0; background: linear-gradient(#3FA9F5, #6EC6FF 40%, #FFB347); min-height: 100vh;
         font-family: "DejaVu Sans", Verdana, sans-serif; color: #1D2640; }
  main { max-width: 62em; margin: 0 auto; padding: 1.2em; }
  h1 { color: #FFCC33; text-align: center; font-size: 2.2em; margin: 0.2em 0 0.6em;
       text-shadow: -2px -2px 0 #1D2640, 2px -2px 0 #1D2640, -2px 2px 0 #1D2640, 2px 2px 0 #1D2640; }
  .boards { display: flex; flex-wrap: wrap; gap: 1em; justify-content: center; }
  section { background: #FFF3D6; border: 4px solid #1D2640; border-radius: 18px; padding: 0.8em 1em;
            flex: 1 1 13em; box-shadow: 0 6px 0 #8B5A2B; }
  h2 { margin: 0 0 0.5em; font-size: 1.2em; color: #FFFFFF; background: #8B5A2B; border: 3px solid #1D2640;
       border-radius: 12px; padding: 0.2em 0.6em; text-align: center; }
  table { width: 100%; border-collapse: collapse; font-size: 0.95em; }
  td, th { padding: 0.15em 0.3em; text-align: left; }
  th { color: #1E6FA8; font-size: 0.85em; }
  td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
  tr.own td { background: #FFCC33; font-weight: bold; }
  p.own { margin: 0.6em 0 0; padding: 0.3em 0.5em; background: #FFCC33; border: 2px solid #1D2640;
          border-radius: 10px; font-weight: bold; }
  p.empty { color: #1E6FA8; font-style: italic; }
  .figure { font-size: 2em; font-weight: bold; color: #E63946; }
</style>)";

// Only the title is escaped here. The body goes in as markup, so a caller has to escape each piece
// of outside text before adding it.
std::string page(const std::string& title, const std::string& body) {
    return "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           escapeHtml(title) + "</title>" + STYLE + "</head><body><main><h1>" + escapeHtml(title) + "</h1>" +
           body + "</main></body></html>\n";
}

// Splits a day held as one decimal number, year first: 20240305 gives 20240305 / 10000 = 2024,
// then 202403 % 100 = 3, then 20240305 % 100 = 5, written as 2024-03-05. The zero padding keeps
// such texts in date order when sorted.
std::string dayText(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

} // namespace

// Works on the source one character at a time and never looks at its own output, so the ampersand
// of an entity is not escaped again: a<b becomes a&lt;b. Calling it twice on the same text would
// do that, giving a&amp;lt;b. Bytes of multi-byte UTF-8 characters match no case and pass
// unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Eight characters are the whole first group of a well-formed id, up to the first hyphen.
// Different players can share them, so the result is for display and not for telling players
// apart. A shorter or empty id comes back as it is, since substr from 0 does not throw.
std::string playerName(const std::string& idApp) {
    return idApp.substr(0, 8);
}

// Writes one section per period, in the order given. The key becomes the section's id attribute
// without escaping, so it has to be a plain word, while the title may hold any text.
std::string leaderboardHtml(const std::vector<Period>& periods, bool ownAsked) {
    std::string body = "<div class=\"boards\">";
    for (const Period& period : periods) {
        body += "<section id=\"" + period.key + "\"><h2>" + escapeHtml(period.title) + "</h2>";
        if (period.board.top.empty()) {
            body += "<p class=\"empty\">No scores yet.</p>";
        } else {
            body += "<table><tr><th class=\"n\">#</th><th>Player</th><th class=\"n\">Score</th></tr>";
            for (const RankedScore& row : period.board.top) {
                // Compares whole ids, not the shortened names shown, so another player with the
                // same first eight characters is not highlighted.
                const bool own = period.board.own && period.board.own->idApp == row.idApp;
                body += std::string(own ? "<tr class=\"own\">" : "<tr>") + "<td class=\"n\">" +
                        std::to_string(row.rank) + "</td><td>" + escapeHtml(playerName(row.idApp)) +
                        "</td><td class=\"n\">" + std::to_string(row.score) + "</td></tr>";
            }
            body += "</table>";
        }
        // Shown whether or not the player is in the table above, so someone ranked below the
        // listed rows still sees a rank.
        if (period.board.own) {
            body += "<p class=\"own\">You: rank " + std::to_string(period.board.own->rank) + " with " +
                    std::to_string(period.board.own->score) + "</p>";
        } else if (ownAsked) {
            // Reached only when the visitor asked for an own score and this period has none; a
            // visitor who did not ask gets no line at all.
            body += "<p class=\"own\">You have no score here yet.</p>";
        }
        body += "</section>";
    }
    body += "</div>";
    return page("Brackwell leaderboard", body);
}

std::string leaderboardJson(const std::vector<Period>& periods) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Period& period : periods) {
        nlohmann::ordered_json board;
        board["title"] = period.title;
        // Set before the loop so that a period without scores gives an empty list instead of a
        // missing key.
        board["top"] = nlohmann::ordered_json::array();
        for (const RankedScore& row : period.board.top) {
            board["top"].push_back(
                {{"rank", row.rank}, {"player", playerName(row.idApp)}, {"score", row.score}});
        }
        if (period.board.own) {
            // Pairs that each start with a string are read by the library as an object, here with
            // the keys rank and score.
            board["own"] = {{"rank", period.board.own->rank}, {"score", period.board.own->score}};
        } else {
            // The key is there even without a score, so a reader can test for null. Unlike the
            // HTML page, this does not tell "not asked" from "no score".
            board["own"] = nullptr;
        }
        // Periods are stored under their key, so keys must differ: a repeated one would replace
        // the earlier board.
        out[period.key] = board;
    }
    return out.dump(1) + "\n";
}

std::string operatorHtml(const OperatorFigures& figures) {
    char rate[32];
    // One decimal for the page, so 12.34 is shown as 12.3; operatorJson passes the figure on
    // unrounded.
    std::snprintf(rate, sizeof rate, "%.1f", figures.postsPerSecond);
    std::string body =
        "<div class=\"boards\"><section id=\"now\"><h2>Posts per second now</h2><p class=\"figure\">" +
        std::string(rate) + "</p><p>Schema version " + std::to_string(figures.schemaVersion) +
        "</p></section>";
    body += "<section id=\"days\"><h2>Per day</h2>";
    if (figures.days.empty()) {
        body += "<p class=\"empty\">Nothing received yet.</p>";
    } else {
        body += "<table><tr><th>Day (UTC)</th><th class=\"n\">Launches</th><th class=\"n\">Runs</th>"
                "<th class=\"n\">Events</th></tr>";
        for (const DayFigures& day : figures.days) {
            body += "<tr><td>" + dayText(day.day) + "</td><td class=\"n\">" + std::to_string(day.launches) +
                    "</td><td class=\"n\">" + std::to_string(day.runs) + "</td><td class=\"n\">" +
                    std::to_string(day.events) + "</td></tr>";
        }
        body += "</table>";
    }
    body += "</section><section id=\"refused\"><h2>Refused posts</h2>";
    if (figures.refusals.empty()) {
        body += "<p class=\"empty\">None refused.</p>";
    } else {
        body += "<table><tr><th>Day (UTC)</th><th>Reason</th><th class=\"n\">Posts</th></tr>";
        for (const RefusalCount& refusal : figures.refusals) {
            // The reason is the one text in these tables that comes in from outside, so it is
            // escaped; the other cells are numbers or dates made here.
            body += "<tr><td>" + dayText(refusal.day) + "</td><td>" + escapeHtml(refusal.reason) +
                    "</td><td class=\"n\">" + std::to_string(refusal.count) + "</td></tr>";
        }
        body += "</table>";
    }
    body += "</section></div>";
    return page("Brackwell operator", body);
}

std::string operatorJson(const OperatorFigures& figures) {
    nlohmann::ordered_json out;
    out["postsPerSecond"] = figures.postsPerSecond;
    out["schemaVersion"] = figures.schemaVersion;
    // Both lists are created as arrays first, so that no days or no refusals come out as [] rather
    // than null.
    out["days"] = nlohmann::ordered_json::array();
    for (const DayFigures& day : figures.days) {
        out["days"].push_back({{"day", dayText(day.day)},
                               {"launches", day.launches},
                               {"runs", day.runs},
                               {"events", day.events}});
    }
    out["refused"] = nlohmann::ordered_json::array();
    for (const RefusalCount& refusal : figures.refusals) {
        out["refused"].push_back(
            {{"day", dayText(refusal.day)}, {"reason", refusal.reason}, {"count", refusal.count}});
    }
    // By default dump throws on text that is not valid UTF-8. With replace, a bad byte in a reason
    // becomes the replacement character and the operator still gets the other figures.
    return out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace server
