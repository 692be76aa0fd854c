// The layers hold by themselves: no file under engine/ or document/ may
// include, directly or through the project headers it includes, a wx or
// OpenGL header, nor one under platform/ a wx header; no file of a layer may
// include a header of a layer above it or beside it (editing/ and export/,
// both above gui/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string target;  // as written between the quotes or brackets
    bool system;         // <...>
};

// The #include lines of a file (spaces allowed around '#', as the preprocessor does).
std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        i = line.find_first_of("<\"", i + 7);
        if (i == std::string::npos) continue;
        const char close = line[i] == '<' ? '>' : '"';
        const size_t end = line.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({line.substr(i + 1, end - i - 1), close == '>'});
    }
    return out;
}

// What a folder may not include: the folders above or beside it, and wx and
// OpenGL unless the layer may use them.
struct Rule {
    std::set<std::string> above;
    bool wx = false;
    bool gl = false;
};

// What an include may not name, as a reason, or "" when it is allowed.
std::string Forbidden(const Include& inc, const Rule& rule) {
    const std::string& t = inc.target;
    const std::set<std::string>& above = rule.above;
    if (!rule.wx && t.rfind("wx/", 0) == 0) return "a wx header";
    if (!rule.gl && (t.rfind("GL/", 0) == 0 || t.rfind("GLES", 0) == 0 || t.rfind("glad", 0) == 0))
        return "an OpenGL header";
    if (!inc.system) {
        const std::string folder = t.substr(0, t.find('/'));
        if (above.count(folder)) return "a header of " + folder + "/";
    }
    return "";
}

// Every violation reachable from the files of one folder, as "file: chain -> reason".
std::vector<std::string> Violations(const fs::path& root, const std::string& folder, const Rule& rule) {
    std::vector<std::string> out;
    if (!fs::is_directory(root / folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        // Depth-first through the project headers, each visited once per start file.
        std::set<fs::path> seen;
        std::vector<std::pair<fs::path, std::string>> todo{{entry.path(), fs::relative(entry.path(), root).string()}};
        while (!todo.empty()) {
            auto [file, chain] = todo.back();
            todo.pop_back();
            if (!seen.insert(file).second) continue;
            for (const Include& inc : IncludesOf(file)) {
                const std::string why = Forbidden(inc, rule);
                if (!why.empty()) {
                    out.push_back(chain + " includes \"" + inc.target + "\": " + why);
                    continue;
                }
                const fs::path next = root / inc.target;
                if (!inc.system && fs::is_regular_file(next)) todo.push_back({next, chain + " -> " + inc.target});
            }
        }
    }
    return out;
}

TEST(LayeringTest, EachLayerIncludesOnlyWhatIsBelowIt) {
    const fs::path root = VE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    const std::map<std::string, Rule> rules = {
        {"platform", {{"engine", "document", "gui", "app", "editing", "export"}, false, true}},
        {"engine", {{"document", "gui", "app", "editing", "export"}}},
        {"document", {{"gui", "app", "editing", "export"}}},
        {"gui", {{"app", "editing", "export"}, true, true}},
        {"editing", {{"app", "export"}, true, true}},
        {"export", {{"app", "editing"}, true, true}},
    };
    for (const auto& [folder, rule] : rules)
        for (const std::string& v : Violations(root, folder, rule)) ADD_FAILURE() << v;
}

// The check itself: a file that breaks the rule is found, also through a header.
TEST(LayeringTest, FindsIncludesThroughProjectHeaders) {
    TempWorkingFolder folder("ve_layering");
    ASSERT_TRUE(folder.ok());
    const fs::path root = folder.path();
    fs::create_directories(root / "engine");
    fs::create_directories(root / "platform");
    std::ofstream(root / "platform/gl.h") << "#include <GL/gl.h>\n";
    std::ofstream(root / "engine/a.h") << "#include \"platform/gl.h\"\n";
    std::ofstream(root / "engine/b.cpp") << "  #  include \"app/x.h\"\n#include <wx/wx.h>\n#include <vector>\n";
    std::ofstream(root / "engine/c.cpp") << "#include \"engine/a.h\"\n#include \"platform/missing.h\"\n";
    const std::vector<std::string> v = Violations(root, "engine", Rule{{"app"}});
    EXPECT_EQ(std::set<std::string>(v.begin(), v.end()),
              (std::set<std::string>{
                  "engine/a.h -> platform/gl.h includes \"GL/gl.h\": an OpenGL header",
                  "engine/b.cpp includes \"app/x.h\": a header of app/",
                  "engine/b.cpp includes \"wx/wx.h\": a wx header",
                  "engine/c.cpp -> engine/a.h -> platform/gl.h includes \"GL/gl.h\": an OpenGL header",
              }));
    EXPECT_EQ(v.size(), 4u);

    // A layer may use OpenGL and not wx: only the wx header is found.
    std::ofstream(root / "platform/w.h") << "#include <wx/wx.h>\n#include \"platform/gl.h\"\n";
    EXPECT_EQ(Violations(root, "platform", Rule{{"engine"}, false, true}),
              std::vector<std::string>{"platform/w.h includes \"wx/wx.h\": a wx header"});
}

}  // namespace
