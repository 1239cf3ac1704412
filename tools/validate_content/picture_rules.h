// What a screen reader hears of the question pictures: every picture a question shows has one
// short description, which says what is drawn without giving the answer away. Kept apart from the
// tool's main so the rules can be run on small tables in tests.
#pragma once

#include "data/csv_reader.h"
#include "tools/validate_content/quiz_rules.h"

namespace content {

// The longest description, in characters: it is read with the question each time.
inline constexpr size_t kLongestDescription = 120;

// Checks `descriptions` (columns image, description) against the pictures `quiz` shows: one
// description for each, none for a picture no question shows, none empty or too long, and none
// holding the answer of a question that shows its picture.
void CheckPictureDescriptions(const CsvTable& quiz, const CsvTable& descriptions,
                              const Report& report);

}  // namespace content
