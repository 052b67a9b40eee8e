// The #include graph of the libraries follows the layer table (cmake/layers.txt): every include
// stays in its layer or points to a layer below, and every folder of sources is in the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string Name;
    std::vector<std::string> Folders;
    std::vector<std::string> Uses;
};

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty() && part != "-") parts.push_back(part);
    return parts;
}

std::vector<Layer> readLayers(const fs::path& table) {
    std::vector<Layer> layers;
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string name, folders, uses;
        fields >> name >> folders >> uses;
        layers.push_back({name, splitCommas(folders), splitCommas(uses)});
    }
    return layers;
}

// The repository-rooted headers a file includes.
std::vector<std::string> includesOf(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> targets;
    std::ifstream in(file);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include)) targets.push_back(m[1]);
    return targets;
}

// What a source file of root breaks: includes of a layer neither its own nor below it,
// includes of folders outside the table, and folders of sources the table does not name.
class LayerCheck {
  public:
    explicit LayerCheck(std::vector<Layer> layers) : layers_(std::move(layers)) {
        for (const Layer& l : layers_)
            for (const std::string& f : l.Folders) layerOf_[f] = l.Name;
    }

    std::vector<std::string> Faults(const fs::path& root) const {
        std::vector<std::string> faults;
        std::set<std::string> tops;
        for (const auto& [folder, layer] : layerOf_)
            tops.insert(folder.substr(0, folder.find('/')));
        for (const std::string& top : tops) {
            if (!fs::is_directory(root / top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
                if (!isSource(entry.path())) continue;
                const std::string file = fs::relative(entry.path(), root).generic_string();
                checkFile(root, file, faults);
            }
        }
        return faults;
    }

  private:
    std::vector<Layer> layers_;
    std::map<std::string, std::string> layerOf_;  // folder -> layer

    static bool isSource(const fs::path& p) {
        return p.extension() == ".h" || p.extension() == ".cpp";
    }

    static std::string folderOf(const std::string& file) {
        const size_t slash = file.rfind('/');
        return slash == std::string::npos ? "" : file.substr(0, slash);
    }

    // The layers a layer may include: its own, the ones it uses and everything below those.
    std::set<std::string> reachable(const std::string& name) const {
        std::set<std::string> seen{name};
        std::vector<std::string> todo{name};
        while (!todo.empty()) {
            const std::string current = todo.back();
            todo.pop_back();
            for (const Layer& l : layers_)
                if (l.Name == current)
                    for (const std::string& u : l.Uses)
                        if (seen.insert(u).second) todo.push_back(u);
        }
        return seen;
    }

    void checkFile(const fs::path& root, const std::string& file,
                   std::vector<std::string>& faults) const {
        const auto from = layerOf_.find(folderOf(file));
        if (from == layerOf_.end()) {
            faults.push_back(file + ": its folder is in no layer");
            return;
        }
        const std::set<std::string> allowed = reachable(from->second);
        for (const std::string& target : includesOf(root / file)) {
            const auto to = layerOf_.find(folderOf(target));
            if (to == layerOf_.end())
                faults.push_back(file + " includes " + target + ", which is in no layer");
            else if (!allowed.count(to->second))
                faults.push_back(file + " (" + from->second + ") includes " + target + " (" +
                                 to->second + ")");
        }
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(IncludeLayers, EveryIncludeOfTheLibrariesPointsDown) {
    const std::vector<Layer> layers = readLayers(fs::path(QEL_SOURCE_DIR) / "cmake/layers.txt");
    ASSERT_FALSE(layers.empty());
    const std::vector<std::string> faults = LayerCheck(layers).Faults(QEL_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The check itself, on a small tree: what it must catch and what it must let pass.
TEST(IncludeLayers, CheckCatchesIncludesUpAndAcrossAndUnknownFolders) {
    const std::vector<Layer> layers = {
        {"low", {"lib/low"}, {}},
        {"left", {"lib/left"}, {"low"}},
        {"right", {"lib/right", "lib/right/sub"}, {"low"}},
        {"top", {"app"}, {"left", "right"}},
    };
    struct Case {
        const char* file;
        const char* include;
        bool fault;
    };
    const Case cases[] = {
        {"lib/low/a.h", "lib/low/b.h", false},          // within the layer
        {"lib/left/a.cpp", "lib/low/a.h", false},       // down
        {"app/main.cpp", "lib/low/a.h", false},         // down through a layer in between
        {"lib/right/sub/x.h", "lib/right/a.h", false},  // two folders, one layer
        {"lib/low/a.cpp", "lib/left/a.h", true},        // up
        {"lib/left/b.cpp", "lib/right/a.h", true},      // across to a sibling
        {"lib/right/b.cpp", "app/main.h", true},        // up two layers
        {"lib/low/c.cpp", "elsewhere/x.h", true},       // folder in no layer
        {"lib/stray/s.cpp", "lib/low/a.h", true},       // source folder in no layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        qel::test::TempDir dir;
        ASSERT_TRUE(dir.Ok());
        fs::create_directories(fs::path(dir.Path(c.file)).parent_path());
        std::ofstream(dir.Path(c.file))
            << "#pragma once\n  #include \"" << c.include << "\"\n#include <vector>\n";
        EXPECT_EQ(!LayerCheck(layers).Faults(dir.Path("")).empty(), c.fault);
    }
}

// An installed header that includes one left out of the install would not compile for an
// application.
TEST(PublicHeaders, IncludeOnlyPublicHeaders) {
    const fs::path root(QEL_SOURCE_DIR);
    std::set<std::string> listed;
    std::ifstream table(root / "cmake/public_headers.txt");
    for (std::string line; std::getline(table, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line);
    ASSERT_FALSE(listed.empty());
    for (const std::string& header : listed) {
        ASSERT_TRUE(fs::exists(root / header)) << header;
        for (const std::string& target : includesOf(root / header))
            EXPECT_TRUE(listed.count(target)) << header << " includes " << target;
    }
}

TEST(IncludeLayers, TableNamesEachFolderOnceAndUsesOnlyLayersAboveIt) {
    const std::vector<Layer> layers = readLayers(fs::path(QEL_SOURCE_DIR) / "cmake/layers.txt");
    std::set<std::string> defined, folders;
    for (const Layer& l : layers) {
        for (const std::string& u : l.Uses)
            EXPECT_TRUE(defined.count(u)) << l.Name << " uses " << u;
        for (const std::string& f : l.Folders) EXPECT_TRUE(folders.insert(f).second) << f;
        EXPECT_TRUE(defined.insert(l.Name).second) << l.Name;
    }
}

}  // namespace
