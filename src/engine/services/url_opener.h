#pragma once
// Hands an address that AppServices::OpenURL has accepted to the platform: xdg-open on desktops
// (url_opener_xdg.cpp), a new tab in a browser (url_opener_web.cpp).

#include <sys/types.h>

#include <string>

namespace lf {

// On success *child is the opener process to reap later, or 0 when there is none; on failure
// *error says why.
bool StartUrlOpener(const std::string& url, pid_t* child, std::string* error);

}  // namespace lf
