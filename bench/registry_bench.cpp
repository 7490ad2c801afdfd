// Reading registry files: parsing costs the same per byte however deep the
// keys nest, and an unchanged file is not parsed again on each access.

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/regfile.h"
#include "platform/registry/regkey.h"
#include "platform/registry/regstore.h"
#include "ratioreporter.h"

namespace {

const std::string header = "Windows Registry Editor Version 5.00\n\n";

// One chain of `depth` keys, each listed with its full path: about depth² × 3 bytes.
std::string nestedFile(int depth)
{
    std::string text = header;
    std::string path;
    for (int level = 0; level < depth; ++level) {
        path += (path.empty() ? "K" : "\\K") + std::to_string(level % 10);
        text += "[HKEY_CURRENT_USER\\" + path + "]\n\n";
    }
    return text;
}

// Keys side by side with short paths, padded to `bytes`.
std::string flatFile(std::size_t bytes)
{
    std::string text = header;
    for (int i = 0; text.size() < bytes; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Key" + std::to_string(i) + "]\n\"Value\"=dword:00000001\n\n";
    return text;
}

const std::string& nested() { static const std::string text = nestedFile(1000); return text; }
const std::string& flat() { static const std::string text = flatFile(nested().size()); return text; }

void parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        RegTree tree;
        RegFileError error;
        if (!parseRegFile(text, RegRoot::CurrentUser, &tree, &error)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ParseFlatKeys(benchmark::State& state) { parse(state, flat()); }
void ParseNestedKeys(benchmark::State& state) { parse(state, nested()); }

// A value read from a file just written, so young that its time stamp alone
// cannot tell its versions apart: the store reads it again, but need not parse it.
void ReadValueOfFreshFile(benchmark::State& state)
{
    QTemporaryDir dir;
    registry::setFolder(dir.path().toStdString());
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "HKEY_CURRENT_USER.reg";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary) << flat();  // fresh every round, so it stays young
        RegKey warm;
        warm.open(RegRoot::CurrentUser, "Software\\Key0");  // the first access parses
        state.ResumeTiming();
        RegKey key;
        std::uint32_t value = 0;
        if (key.open(RegRoot::CurrentUser, "Software\\Key1") != ERROR_SUCCESS ||
            key.queryDword("Value", &value) != ERROR_SUCCESS)
            state.SkipWithError("read failed");
    }
    registry::setFolder({});
}

}  // namespace

BENCHMARK(ParseFlatKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseNestedKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadValueOfFreshFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Per byte, a deep chain must cost about what flat keys cost (quadratic
    // parsing made it hundreds of times more); a read of an unchanged fresh
    // file costs a fraction of a parse.
    RatioReporter reporter({{"ParseNestedKeys", "ParseFlatKeys", 3.0}, {"ReadValueOfFreshFile", "ParseFlatKeys", 0.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
