// Fit measuring at scale: every translation of one language of a project of
// 100,000 texts (bench/make_project.py: ~45-byte texts, line breaks, high
// bytes, 20 groups), each group boxed, measured in DejaVu Sans at 16 pixels
// (FreeType and HarfBuzz) and again in a BMFont file. Target: at most 1 s for
// a language, font opening included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/BestTime.h"
#include "bench/GeneratedProject.h"
#include "src/Fit/FitProject.h"
#include "src/XTexts/LanguageList.h"
#include "src/XTexts/XTexts.h"

namespace fs = std::filesystem;

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A box for every group of the store, all with the one font file.
void WriteBoxes(const XTexts& store, const std::string& font) {
    std::ofstream out(std::string(store.GetFolder()) + "FitBoxes.ini", std::ios::binary);
    int index = 0;
    for (auto* node = store.m_groups.Head(); node; node = node->next, index++) {
        out << "[Box_" << index << "]\r\nGroup,35=" << node->data.name.c_str()
            << "\r\nFont,35=" << font << "\r\nSize,13=16\r\nWidth,13=320\r\nLines,13=2\r\n\r\n";
    }
}

// A BMFont text file with a 9-pixel advance for every Windows-1252 character
// and a few kerning pairs.
void WriteBitmapFont(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "info face=\"Bench\" size=16 unicode=1\ncommon lineHeight=18 pages=1\n"
           "page id=0 file=\"bench_0.png\"\n";
    for (int c = 32; c < 0x2200; c++)
        out << "char id=" << c << " xadvance=9 page=0\n";
    out << "kernings count=3\nkerning first=65 second=86 amount=-1\n"
           "kerning first=84 second=111 amount=-2\nkerning first=76 second=84 amount=-1\n";
}

void MeasureLanguage(const char* what, const std::string& projectPath, XTexts& store, int lang) {
    FitProject fit;
    size_t measured = 0;
    size_t failing = 0;
    double cpuMs = 1e300;
    double ms = BestMs([&] {
        std::clock_t cpuStart = std::clock();
        FitProject opened;
        std::string problem = opened.Open(projectPath, store);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(1);
        }
        measured = failing = 0;
        for (auto* node = store.m_entries.Head(); node; node = node->next) {
            FitMeasurer* measurer = opened.Measurer(node->data.groupID);
            const char* text = node->data.Text(lang);
            if (measurer == nullptr || *text == 0)
                continue;
            measured++;
            failing += !measurer->Measure(text).Fits();
        }
        cpuMs = std::min(cpuMs, 1000.0 * (double)(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    });
    // The machine may be shared: the process's own processor time is shown too.
    std::printf(
        "%-26s %6zu texts measured, %5zu do not fit: %7.1f ms wall, %7.1f ms CPU "
        "(%.2f us a text)\n",
        what, measured, failing, ms, cpuMs, cpuMs * 1000 / (double)std::max<size_t>(measured, 1));
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    fs::path folder = GenerateBenchProject("scrivane-bench-fit", count);
    if (folder.empty())
        return 1;
    std::string projectPath = (folder / "Bench.ini").string();
    {
        XTexts store((folder / "Bench").string().c_str(), 0);
        fs::copy_file(kDejaVuSans, folder / "DejaVuSans.ttf");
        WriteBoxes(store, "DejaVuSans.ttf");
        MeasureLanguage("French, DejaVu Sans 16 px", projectPath, store, 1);
        MeasureLanguage("German, DejaVu Sans 16 px", projectPath, store, 3);
        WriteBitmapFont((folder / "bench.fnt").string());
        WriteBoxes(store, "bench.fnt");
        MeasureLanguage("French, BMFont", projectPath, store, 1);
    }
    fs::remove_all(folder);
    return 0;
}
