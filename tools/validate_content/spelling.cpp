/*
 * Runs the answers of the puzzles past an outside spell-checker and weighs the result against a
 * hand-kept list of exceptions. UnknownWords hands the words to hunspell through a temporary file
 * and reads back the ones it rejects. That set and the map from AllowedWords then feed both
 * checks: one looks for rejected answers without an exception, the other for exceptions that no
 * longer serve. No state is kept between calls, so the caller carries the results from one step to
 * the next.
 */
#include "tools/validate_content/spelling.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace content {

// No value means the check did not take place; an empty set means hunspell ran and rejected
// nothing. Callers must keep the two apart. `error` may be null.
std::optional<std::set<std::string>> UnknownWords(const std::vector<std::string>& words,
                                                  std::string* error) {
    // hunspell reads the words from a file of this run's own, made anew.
    std::string path = (std::filesystem::temp_directory_path() / "validate-words-XXXXXX").string();
    // mkstemp replaces the XXXXXX inside `path` itself, so from here on `path` names the real
    // file.
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        if (error) *error = "cannot make a file for the words in " + path;
        return std::nullopt;
    }
    std::string text;
    for (const std::string& w : words) text += w + "\n";
    // A short write counts as a failure, since words cut from the file would look like known ones.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    std::optional<std::set<std::string>> unknown;
    if (written) {
        const std::string command = "hunspell -d ko_KR -l < '" + path + "' 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::set<std::string> out;
            char line[512];
            while (std::fgets(line, sizeof line, pipe)) {
                std::string w = line;
                while (!w.empty() && (w.back() == '\n' || w.back() == '\r')) w.pop_back();
                if (!w.empty()) out.insert(w);
            }
            // Without hunspell or its dictionary the output is empty too, just as if each word
            // were known, so only exit status 0 makes the set count.
            if (pclose(pipe) == 0) unknown = std::move(out);
        }
    }
    std::filesystem::remove(path);
    if (!unknown && error)
        *error =
            "hunspell with the ko_KR dictionary did not run (scripts/install-deps installs the "
            "hunspell and hunspell-ko packages)";
    return unknown;
}

std::map<std::string, std::string> AllowedWords(const CsvTable& list, const Report& report) {
    std::map<std::string, std::string> out;
    for (size_t r = 0; r < list.size(); ++r) {
        const std::string word = list[r].count("word") ? CellText(list[r], "word") : "";
        const std::string reason = list[r].count("reason") ? CellText(list[r], "reason") : "";
        if (word.empty()) {
            report(LineOf(r), "word", "no word");
            continue;
        }
        // The word still goes into the map, so a missing reason is reported once here and not
        // again by CheckSpelling as an unlisted word.
        if (reason.empty())
            report(LineOf(r), "reason", "\"" + word + "\" is listed without a reason");
        if (!out.emplace(word, reason).second)
            report(LineOf(r), "word", "\"" + word + "\" is listed twice");
    }
    return out;
}

void CheckSpelling(const std::map<std::string, int>& answers, const std::set<std::string>& unknown,
                   const std::map<std::string, std::string>& allowed, const Report& report) {
    for (const auto& [word, line] : answers)
        if (unknown.count(word) && !allowed.count(word))
            report(line, "answer",
                   "\"" + word +
                       "\" is not in the Korean dictionary; fix it, or list it with a reason in "
                       "spelling_allow.csv");
}

void CheckAllowListUsed(const std::map<std::string, std::string>& allowed,
                        const std::set<std::string>& answers, const std::set<std::string>& unknown,
                        const Report& report) {
    // The order of the two tests matters: `unknown` can only hold words that were looked up, so
    // for a word that is no answer its absence there would prove nothing.
    for (const auto& [word, reason] : allowed) {
        if (!answers.count(word))
            report(0, "word", "\"" + word + "\" is listed but no answer uses it");
        else if (!unknown.count(word))
            report(0, "word", "\"" + word + "\" is listed but the dictionary knows it");
    }
}

}  // namespace content
