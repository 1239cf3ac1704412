/*
 * Checks a picture file and returns the first problem as text, or an empty string. PictureProblem
 * finds and reads the file, tests a PNG by its signature and hands other files to SvgProblem. That
 * function walks the markup once with a stack of open elements: tags must nest, and there must be
 * exactly one root, named svg. Attribute syntax and entities are not examined.
 */
#include "engine/services/picture_check.h"

#include <vector>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameChar(char c) {
    return c == ':' || c == '_' || c == '-' || c == '.' || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::string SvgProblem(std::string_view t) {
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    std::vector<std::string_view> open;  // the elements not yet closed, outermost first
    bool rootSeen = false;
    size_t i = 0;
    // Moves i past the next occurrence of end; when there is none, i stays put and the caller
    // reports what was left unclosed.
    auto skipPast = [&](std::string_view end) {
        const size_t at = t.find(end, i);
        if (at == std::string_view::npos) return false;
        i = at + end.size();
        return true;
    };
    while (i < t.size()) {
        if (t[i] != '<') {
            if (open.empty() && !IsSpace(t[i]))
                return rootSeen ? "malformed SVG: text after the closing </svg>"
                                : "not an SVG picture (it does not begin with markup)";
            ++i;
            continue;
        }
        const std::string_view rest = t.substr(i);
        // Comments and CDATA sections also begin with "<!", so they are tested before the general
        // case, which would stop at the first ">" inside them.
        if (rest.substr(0, 4) == "<!--") {
            if (!skipPast("-->")) return "malformed SVG: a comment is never closed";
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            if (!skipPast("]]>")) return "malformed SVG: a CDATA section is never closed";
        } else if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            if (!skipPast(">")) return "malformed SVG: a declaration is never closed";
        } else {
            const bool closing = rest.size() > 1 && rest[1] == '/';
            size_t n = i + (closing ? 2 : 1);
            const size_t nameStart = n;
            while (n < t.size() && IsNameChar(t[n])) ++n;
            const std::string_view name = t.substr(nameStart, n - nameStart);
            if (name.empty())
                return "malformed SVG: a \"<\" that starts no element at byte " + std::to_string(i);
            // To the end of the tag, past quoted attribute values.
            char quote = 0;
            // A ">" inside quotes does not end the tag: in title="1>0" it is passed over. Only the
            // same kind of quote ends a value, so an apostrophe may stand within double quotes.
            while (n < t.size() && (quote || t[n] != '>')) {
                if (quote && t[n] == quote)
                    quote = 0;
                else if (!quote && (t[n] == '"' || t[n] == '\''))
                    quote = t[n];
                ++n;
            }
            if (n >= t.size())
                return "malformed SVG: the tag <" + std::string(name) + "> is cut off";
            // A slash just before the ">" closes the element at once, so it is not pushed below; a
            // lone self-closed svg root still passes, because rootSeen is set first.
            const bool empty = !closing && t[n - 1] == '/';
            if (closing) {
                // If svg and then g are open and /svg comes, the top of the stack is g, so the
                // message says that /svg closes g.
                if (open.empty() || open.back() != name)
                    return "malformed SVG: </" + std::string(name) + "> closes " +
                           (open.empty() ? std::string("nothing")
                                         : "<" + std::string(open.back()) + ">");
                open.pop_back();
            } else {
                if (open.empty()) {
                    if (rootSeen)
                        return "malformed SVG: a second root element <" + std::string(name) + ">";
                    if (name != "svg")
                        return "not an SVG picture (its root element is <" + std::string(name) +
                               ">)";
                    rootSeen = true;
                }
                if (!empty) open.push_back(name);
            }
            i = n + 1;
        }
    }
    if (!rootSeen) return "not an SVG picture (no <svg> element)";
    if (!open.empty()) return "malformed SVG: <" + std::string(open.back()) + "> is never closed";
    return {};
}

std::string PictureProblem(const Resources& resources, const std::string& sprite) {
    const auto file = resources.FindSprite(sprite);
    if (!file)
        return "picture " + sprite + " not found (looked for " +
               resources.Expected(sprite, ".svg").string() + ")";
    const auto bytes = Resources::ReadFile(*file);
    if (!bytes) return "picture " + file->filename().string() + " cannot be read";
    // Searching with rfind from position 0 can match only at the start, so a file shorter than the
    // eight signature bytes fails too; the image data after them is not looked at.
    if (file->extension() == ".png")
        return bytes->rfind("\x89PNG\r\n\x1a\n", 0) == 0
                   ? std::string()
                   : "picture " + sprite + ".png is not a PNG file";
    const std::string problem = SvgProblem(*bytes);
    return problem.empty() ? problem : "picture " + sprite + ".svg: " + problem;
}

}  // namespace engine
