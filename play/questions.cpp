/*
 * Turns rows of the quiz table into question data and makes the random draws a question needs.
 * GameWindowController::InitStage calls QuestionFromRow for each question of a stage. That puts
 * the right answer first in the button list, and ShuffleChoices relies on this place to report
 * where the answer ends up. DrawTiles works from the consonant table instead and hides the wanted
 * syllable among others.
 */
#include "play/questions.h"

#include <algorithm>

#include "data/util_controller.h"

QuestionKind KindOfRow(const CsvRow& row) {
    if (!CellText(row, "incorr1").empty()) return QuestionKind::FourChoices;
    const std::string answer = CellText(row, "answer");
    return answer == "0" || answer == "1" ? QuestionKind::TwoChoices : QuestionKind::WordPuzzle;
}

StageQuizData QuestionFromRow(const CsvRow& row) {
    StageQuizData q;
    q.Image = CellText(row, "image");
    q.Title = CellText(row, "title");
    q.Quest = Tilde(CellText(row, "quest"));
    // Kept as the raw cell, while the label made from it below passes through Tilde, so the two
    // strings differ when the answer contains a '~'.
    q.Answer = CellText(row, "answer");
    q.AdHint = Tilde(CellText(row, "adhint"));
    q.Type = static_cast<int>(KindOfRow(row));
    q.questButtonList.push_back(Tilde(CellText(row, "answer")));
    for (int i = 1; i < Globals::BUTTON_COUNT1; ++i)
        q.questButtonList.push_back(Tilde(CellText(row, "incorr" + std::to_string(i))));
    return q;
}

ShuffledChoices ShuffleChoices(const std::vector<std::string>& choices, engine::Random& random) {
    // Works on a copy, since each draw removes an entry. The list passed in needs at least
    // BUTTON_COUNT1 entries, or the end iterator runs past the vector.
    std::vector<std::string> work(choices.begin(), choices.begin() + Globals::BUTTON_COUNT1);
    ShuffledChoices shown;
    for (int p = 0; p < Globals::BUTTON_COUNT1; ++p) {
        // For A, B, C, D with A right and draws 2, 0, 1, 0, the labels are "1. C", "2. A", "3. D",
        // "4. B" and answerNo is 1. The last 0 picks B, and the test for -1 keeps it from
        // overwriting the position.
        const int j = random.Range(0, static_cast<int>(work.size()));
        // While the right one is still in the work list it is its first entry.
        if (j == 0 && shown.answerNo == -1) shown.answerNo = p;
        shown.labels.push_back(std::to_string(p + 1) + ". " + work.at(static_cast<size_t>(j)));
        work.erase(work.begin() + j);
    }
    return shown;
}

TileDraw DrawTiles(const std::string& syllable, const CsvTable& hangul, engine::Random& random) {
    const std::string column = "data" + std::to_string(UtilController::getOnset(syllable));
    std::vector<std::string> candidates;
    for (int r = 0; r < Globals::MAX_CHECK_ONSET; ++r)
        candidates.push_back(CellText(hangul.at(static_cast<size_t>(r)), column));

    TileDraw draw;
    const auto others = Globals::BUTTON_COUNT0 - 1;
    auto usable = [&] {
        return std::count_if(candidates.begin(), candidates.end(),
                             [&](auto& c) { return c != syllable; });
    };
    if (usable() < others) {
        draw.toppedUp = true;
        for (int col = 0; col < 19 && usable() < others; ++col)
            for (int r = 0; r < Globals::MAX_CHECK_ONSET && usable() < others; ++r) {
                std::string extra =
                    CellText(hangul.at(static_cast<size_t>(r)), "data" + std::to_string(col));
                // Cells already on the list are skipped, so the top-up adds no repeats and the
                // syllable's own column adds nothing more.
                if (extra != syllable &&
                    std::find(candidates.begin(), candidates.end(), extra) == candidates.end())
                    candidates.push_back(extra);
            }
    }

    draw.labels.resize(Globals::BUTTON_COUNT0);
    const int b = random.Range(0, Globals::BUTTON_COUNT0);
    draw.labels[static_cast<size_t>(b)] = syllable;
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i) {
        if (i == b) continue;
        int j;
        // Draws again whenever the syllable itself comes up. This ends only while a different
        // candidate is left for each open slot, which is why the list was topped up beforehand:
        // every slot uses up one entry.
        do {
            j = random.Range(0, static_cast<int>(candidates.size()));
        } while (candidates.at(static_cast<size_t>(j)) == syllable);
        draw.labels[static_cast<size_t>(i)] = candidates[static_cast<size_t>(j)];
        candidates.erase(candidates.begin() + j);
    }
    // Sorting discards the drawn positions, so slot b gives no clue to where the syllable is
    // shown.
    std::sort(draw.labels.begin(), draw.labels.end());
    return draw;
}
