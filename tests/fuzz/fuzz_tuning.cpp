// libFuzzer target: any bytes as the tuning data file, through the parser and the loader. Every
// input must load or give one short message naming the file; nothing may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/data_parser.h"
#include "game/core/bandit_params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto parsed = lf::ParseData(text, "BanditParams.json", &error);
    if (parsed) {
        auto params = lf::LoadBanditParams(*parsed, "BanditParams.json", &error);
        if ((params == nullptr) == error.empty()) std::abort();
        if (params && params->levels.empty()) std::abort();
    }
    if (!error.empty() && (error.rfind("BanditParams.json", 0) != 0 || error.size() > 600 ||
                           error.find('\0') != std::string::npos)) {
        std::fprintf(stderr, "bad message (%zu bytes): %.2000s\n", error.size(), error.c_str());
        std::abort();
    }
    return 0;
}
