#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// The layers stack as engine and platform below game below app: a layer includes nothing from those above
// it, and platform nothing from engine (the same as
// `grep -rn '#include "\(game\|app\)/' engine platform; grep -rn '#include "engine/' platform`).
TEST(Layers, NoLayerIncludesOneAboveIt) {
    const std::filesystem::path root = std::filesystem::path(BRACKWELL_SOURCE_DATA_DIR).parent_path();
    const struct {
        const char* layer;
        const char* forbidden;
    } rules[] = {{"engine", "game|app|platform"}, {"platform", "engine|game|app"}, {"game", "app"}};
    int filesRead = 0;
    for (const auto& rule : rules) {
        const std::regex include("#\\s*include\\s*[\"<](" + std::string(rule.forbidden) + ")/");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / rule.layer)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            ++filesRead;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                EXPECT_FALSE(std::regex_search(line, include))
                    << entry.path().lexically_relative(root).string() << ":" << number << ": " << line;
            }
        }
    }
    EXPECT_GT(filesRead, 100) << "the scan found the source tree";
}

} // namespace
