#include "src/Fit/BitmapFont.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

// The "key=value" pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> LineFields(const std::string& line) {
    std::unordered_map<std::string, std::string> fields;
    size_t pos = line.find(' ');
    while (pos != std::string::npos && pos < line.size()) {
        pos = line.find_first_not_of(" \t\r", pos);
        if (pos == std::string::npos)
            break;
        size_t equals = line.find('=', pos);
        if (equals == std::string::npos)
            break;
        std::string key = line.substr(pos, equals - pos);
        size_t start = equals + 1;
        size_t end;
        if (start < line.size() && line[start] == '"') {
            end = line.find('"', start + 1);
            fields[key] = line.substr(start + 1, end == std::string::npos ? end : end - start - 1);
            pos = end == std::string::npos ? end : end + 1;
        } else {
            end = line.find_first_of(" \t\r", start);
            fields[key] = line.substr(start, end == std::string::npos ? end : end - start);
            pos = end;
        }
    }
    return fields;
}

int32_t Field(const std::unordered_map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? 0 : (int32_t)std::strtol(found->second.c_str(), nullptr, 10);
}

class BitmapFont : public FitFont {
public:
    // "" when the file gave at least one character, else the fault.
    std::string Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "cannot be read";
        std::string line;
        while (std::getline(in, line)) {
            std::string tag = line.substr(0, line.find(' '));
            if (tag == "char") {
                auto fields = LineFields(line);
                if (fields.count("id"))
                    advances[(uint32_t)Field(fields, "id")] = Field(fields, "xadvance") * 64;
            } else if (tag == "kerning") {
                auto fields = LineFields(line);
                kernings[PairKey((uint32_t)Field(fields, "first"),
                                 (uint32_t)Field(fields, "second"))] = Field(fields, "amount") * 64;
            }
        }
        if (in.bad())
            return "cannot be read to its end";
        if (advances.empty())
            return "holds no \"char\" lines: not a BMFont text file";
        return "";
    }

    void Measure(const uint32_t* chars, size_t count, int64_t* penAfter) override {
        int64_t pen = 0;
        for (size_t i = 0; i < count; i++) {
            auto advance = advances.find(chars[i]);
            if (advance != advances.end())
                pen += advance->second;
            if (i > 0 && !kernings.empty()) {
                auto kerning = kernings.find(PairKey(chars[i - 1], chars[i]));
                if (kerning != kernings.end())
                    pen += kerning->second;
            }
            penAfter[i] = pen;
        }
    }

    bool HasChar(uint32_t codePoint) const override { return advances.count(codePoint) != 0; }

private:
    static uint64_t PairKey(uint32_t first, uint32_t second) {
        return (uint64_t)first << 32 | second;
    }

    std::unordered_map<uint32_t, int32_t> advances;  // 1/64 pixel
    std::unordered_map<uint64_t, int32_t> kernings;  // 1/64 pixel, added before second
};

}  // namespace

std::unique_ptr<FitFont> OpenBitmapFont(const std::string& path, std::string* problem) {
    auto font = std::make_unique<BitmapFont>();
    std::string fault = font->Load(path);
    if (fault.empty())
        return font;
    *problem = path + ": " + fault;
    return nullptr;
}
