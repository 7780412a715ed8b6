#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "engine/services/url_opener.h"

extern char** environ;

namespace lf {

bool StartUrlOpener(const std::string& url, pid_t* child, std::string* error) {
    // The address travels as one argument, never through a shell. The opener's own output is
    // kept off standard output, whose last line belongs to the run summary.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error) *error = std::string("xdg-open did not start: ") + std::strerror(rc);
        return false;
    }
    *child = pid;
    return true;
}

}  // namespace lf
