// compile_model MODEL.json OUT.model: loads a mascot model as the game does and writes its
// compiled form, which the game reads instead of the text as long as the text is unchanged.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/character/model.h"

using engine::character::Model;

// Exits with 2 on wrong usage, 1 on a failure and 0 once the compiled file is in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile_model MODEL.json OUT.model\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::filesystem::path target = argv[2];
    try {
        // Binary mode keeps the bytes as they are on disk. The hash below is taken over this text,
        // and translated line ends would give another hash.
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error(source + ": cannot open the file");
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        nlohmann::json doc;
        // The parser's message does not name the file, so a parse error is thrown again with the
        // path in front.
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            throw std::runtime_error(source + ": not valid JSON: " + e.what());
        }
        const std::string compiled =
            Model::LoadFromJson(doc, source).Compile(Model::SourceHash(text));

        std::filesystem::create_directories(target.parent_path());
        // The bytes go to a neighbouring .tmp file first, so a failed write leaves an existing
        // target as it was.
        const std::filesystem::path temporary = target.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
            // Flushing here brings out a failed open or write before the rename; the end of the
            // block then closes the stream.
            if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot write");
        }
        std::filesystem::rename(temporary, target);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compile_model: %s\n", e.what());
        return 1;
    }
    return 0;
}
