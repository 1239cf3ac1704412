/*
 * Compares the table of picture descriptions with the pictures that the quiz rows show, and
 * reports each mismatch through a callback. A first pass gathers the answers belonging to each
 * picture, a second judges the descriptions row by row, and a last one finds the pictures left
 * without any.
 */
#include "tools/validate_content/picture_rules.h"

#include <map>
#include <set>

namespace content {

void CheckPictureDescriptions(const CsvTable& quiz, const CsvTable& descriptions,
                              const Report& report) {
    // The answers of the questions that show each picture (choices, not the O and X of a
    // statement, which no description can spell).
    std::map<std::string, std::set<std::string>> answers;
    for (const CsvRow& q : quiz) {
        const std::string image = CellText(q, "image");
        if (image.empty()) continue;
        // The entry is made before statements are skipped, so a picture shown only by a statement
        // still counts as shown and needs a description.
        std::set<std::string>& said = answers[image];
        if (KindOf(q) == 2) continue;
        std::string answer = CellText(q, "answer");
        // The tables write a comma as "~". It is turned into one here and in the descriptions, so
        // that the search below compares like with like.
        for (char& c : answer)
            if (c == '~') c = ',';
        said.insert(answer);
    }
    std::set<std::string> described;
    for (size_t r = 0; r < descriptions.size(); ++r) {
        const int line = LineOf(r);
        const std::string image = CellText(descriptions[r], "image");
        std::string text = CellText(descriptions[r], "description");
        for (char& c : text)
            if (c == '~') c = ',';
        // The picture is noted before its text is judged, so an empty description is not reported
        // as a missing one too.
        if (!described.insert(image).second) {
            report(line, "image", "\"" + image + "\" is described twice");
            continue;
        }
        const auto shown = answers.find(image);
        if (shown == answers.end()) {
            report(line, "image", "no question shows \"" + image + "\"");
            continue;
        }
        if (text.empty()) {
            report(line, "description", "empty; a reader would hear nothing of the picture");
            continue;
        }
        // The limit counts code points, not bytes. A text that is too long is still searched for
        // answers.
        if (CodePoints(text).size() > kLongestDescription)
            report(line, "description",
                   "longer than " + std::to_string(kLongestDescription) + " characters");
        for (const std::string& answer : shown->second)
            if (!answer.empty() && text.find(answer) != std::string::npos)
                report(line, "description", "gives away the answer \"" + answer + "\"");
    }
    for (const auto& [image, said] : answers)
        if (!described.count(image))
            report(0, "image", "no description of \"" + image + "\" for a screen reader");
}

}  // namespace content
