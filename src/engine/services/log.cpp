#include "engine/services/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "engine/services/private_files.h"

namespace lf {

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // A level the switch does not name is treated as info.
    return spdlog::level::info;
}

std::shared_ptr<spdlog::sinks::sink> OpenFileSink(const std::filesystem::path& file) {
    // Made private and checked first: the sink's own open would wait for ever on a named pipe.
    std::string why;
    const int fd = MakePrivateFolder(file.parent_path(), &why) ? OpenPrivateAppend(file, &why) : -1;
    if (fd >= 0) ::close(fd);
    try {
        if (fd < 0) throw std::runtime_error(why);
        return std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "lanefire: cannot open the log file %s (%s); logging to standard "
                     "error only\n",
                     file.string().c_str(), e.what());
        return nullptr;
    }
}

}  // namespace

SpdLog::SpdLog(const std::filesystem::path& file, LogLevel level) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_sink_mt>()};
    if (auto fileSink = file.empty() ? nullptr : OpenFileSink(file)) {
        sinks.push_back(std::move(fileSink));
        writesFile_ = true;
    }
    // A private logger, not registered with spdlog's global registry.
    logger_ = std::make_shared<spdlog::logger>("lanefire", sinks.begin(), sinks.end());
    logger_->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // Every line reaches the disk at once, so a crash leaves its last words in the file.
    logger_->flush_on(spdlog::level::trace);
    // A line the file cannot take (a full disk, a file-size limit) is said once on standard
    // error; the lines go on there.
    logger_->set_error_handler([said = false](const std::string& error) mutable {
        if (said) return;
        said = true;
        std::fprintf(stderr, "lanefire: the log file cannot be written (%s)\n", error.c_str());
    });
    SetLevel(level);
}

SpdLog::~SpdLog() = default;

void SpdLog::Write(LogLevel level, std::string_view message) {
    // The message is passed as an argument, not as the format string, so braces in it are printed
    // as they stand.
    logger_->log(ToSpd(level), "{}", message);
}

void SpdLog::SetLevel(LogLevel level) {
    logger_->set_level(ToSpd(level));
}

}  // namespace lf
