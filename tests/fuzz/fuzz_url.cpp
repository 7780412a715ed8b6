// libFuzzer target: any bytes as an address for the browser. The check must never touch
// memory it should not, and an accepted address must hold only characters a URL allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/app_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    if (!lf::IsWebAddress(url)) return 0;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') std::abort();
    }
    return 0;
}
