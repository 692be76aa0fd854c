#pragma once
// A fresh, empty working folder for one test: the editor writes "log.txt",
// "config.ini" and "tmp/" into its working folder.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempWorkingFolder {
public:
    explicit TempWorkingFolder(const std::string& prefix) : old_(std::filesystem::current_path()) {
        std::string templ = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(templ.data())) {
            dir_ = templ;
            std::filesystem::current_path(dir_);
        }
    }
    ~TempWorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    bool ok() const { return !dir_.empty(); }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path old_, dir_;
};
