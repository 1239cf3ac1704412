// The answers against the Korean dictionary of hunspell (ko_KR): a word it does not know must be
// in a hand-kept list (tools/validate_content/spelling_allow.csv) with the reason it stays, such as
// a proverb written without spaces, a place name or a four-character idiom.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "tools/validate_content/quiz_rules.h"

namespace content {

// The words of `words` that hunspell with the ko_KR dictionary does not know, or nothing (with the
// reason in `error`) when it cannot be run.
std::optional<std::set<std::string>> UnknownWords(const std::vector<std::string>& words,
                                                  std::string* error);

// The allow-list: word and reason per row. A row without a reason, or a word listed twice, is
// reported on the list.
std::map<std::string, std::string> AllowedWords(const CsvTable& list, const Report& report);

// Each answer (with its file line) that the dictionary does not know and the list does not allow.
void CheckSpelling(const std::map<std::string, int>& answers, const std::set<std::string>& unknown,
                   const std::map<std::string, std::string>& allowed, const Report& report);

// A listed word no answer uses any more, or one the dictionary knows after all: reported on the
// list (at line 0), so it does not grow stale.
void CheckAllowListUsed(const std::map<std::string, std::string>& allowed,
                        const std::set<std::string>& answers, const std::set<std::string>& unknown,
                        const Report& report);

}  // namespace content
