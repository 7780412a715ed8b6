/*
 * Vets web addresses and hands accepted ones to an opener process, and keeps the quality level
 * with its listeners. OpenURL first collects finished children, then asks IsWebAddress, which cuts
 * the text into scheme, authority and rest and gives each to its own check. In Record mode an
 * accepted address is logged and remembered with nothing started; otherwise StartOpener must
 * succeed before the address joins openedUrls_. Process ids stay in children_ until ReapChildren
 * finds them finished.
 */
#include "engine/services/app_services.h"

#include <sys/wait.h>

#include <algorithm>

#include "engine/services/url_opener.h"

namespace lf {

namespace {

const std::array<std::string, 3> kQualityNames = {"Low", "Medium", "High"};
constexpr std::size_t kMaxUrlLength = 2048;

// ASCII only, whatever the process locale says about other bytes.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Host names: dot-separated labels of letters, digits and inner hyphens.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing dot yields one more, empty label and is
    // refused: "a.com." has size 6, and start reaches 6 after its last dot.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        std::string_view label =
            host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        if (!std::all_of(label.begin(), label.end(),
                         [](char c) { return IsAlnum(c) || c == '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
    return false;
}

bool IsIpv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    std::string_view inner = host.substr(1, host.size() - 2);
    return inner.find(':') != std::string_view::npos &&
           std::all_of(inner.begin(), inner.end(),
                       [](char c) { return IsHex(c) || c == ':' || c == '.'; });
}

bool IsPort(std::string_view port) {
    // Five digits at most keep std::stoi within int, so it cannot throw; 99999 gets through here
    // and fails the comparison below.
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return std::stoi(std::string(port)) <= 65535;
}

bool IsAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::size_t colon = authority.rfind(':');
    std::size_t bracket = authority.rfind(']');
    // A colon inside the brackets belongs to the IPv6 address. In "[::1]" the last colon is at 2
    // and the bracket at 4, so no port is split off; in "[::1]:80" the colon at 5 starts one.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        if (!IsPort(authority.substr(colon + 1))) return false;
        host = authority.substr(0, colon);
    }
    if (host.empty()) return false;  // "http://:10/"
    return host.front() == '[' ? IsIpv6Literal(host) : IsHostName(host);
}

// Path, query and fragment: the characters of RFC 3986 except the single quote.
bool IsAddressRest(std::string_view rest) {
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&()*+,;=";
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return false;
            // Skips the two hex digits; the loop's own step passes the percent sign.
            i += 2;
            continue;
        }
        if (!IsAlnum(c) && kAllowed.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// A printable, bounded copy of an address for the log.
std::string Printable(std::string_view url) {
    std::string out;
    // A refused address may hold line breaks or control bytes; as question marks they cannot split
    // the log entry.
    for (char c : url.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out.push_back(u >= 0x20 && u < 0x7f ? c : '?');
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t schemeLength;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    std::string_view rest = url.substr(schemeLength);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty() || !IsAuthority(authority)) return false;
    return end == std::string_view::npos || IsAddressRest(rest.substr(end));
}

AppServices::AppServices(Log& log, UrlMode mode, int initialQuality)
    : log_(log),
      mode_(mode),
      quality_(std::clamp(initialQuality, 0, static_cast<int>(kQualityNames.size()) - 1)) {}

AppServices::~AppServices() {
    ReapChildren();
}

bool AppServices::OpenURL(std::string_view url) {
    ReapChildren();
    if (!IsWebAddress(url)) {
        log_.Warning("OpenURL refused \"" + Printable(url) +
                     "\": only well-formed http and https addresses are opened");
        return false;
    }
    std::string address(url);
    if (mode_ == UrlMode::Record) {
        log_.Info("OpenURL " + address + " (recorded, not opened)");
        openedUrls_.push_back(std::move(address));
        return true;
    }
    if (!StartOpener(address)) return false;
    openedUrls_.push_back(std::move(address));
    return true;
}

bool AppServices::StartOpener(const std::string& url) {
    pid_t child = 0;
    std::string error;
    if (!StartUrlOpener(url, &child, &error)) {
        log_.Warning("OpenURL could not open " + url + ": " + error);
        return false;
    }
    // waitpid reads zero and negative ids as groups of children, so only a positive id is kept for
    // ReapChildren.
    if (child > 0) children_.push_back(child);
    log_.Info("OpenURL " + url);
    return true;
}

void AppServices::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // With WNOHANG, 0 means the child still runs and its id stays. An error such as a child
        // already collected drops the id, which would otherwise be kept forever.
        return r == pid || r == -1;
    });
}

std::span<const std::string> AppServices::qualityNames() const {
    return kQualityNames;
}

void AppServices::SetQualityLevel(int index, bool applyExpensiveChanges) {
    // Out-of-range levels go to the nearest end, so 7 becomes 2 and -1 becomes 0; listeners hear
    // the clamped level.
    quality_ = std::clamp(index, 0, static_cast<int>(kQualityNames.size()) - 1);
    for (auto& [id, listener] : listeners_) listener(quality_, applyExpensiveChanges);
}

int AppServices::AddQualityListener(QualityListener listener) {
    // Ids only count up, so the id of a removed listener does not come to mean a later one.
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AppServices::RemoveQualityListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace lf
