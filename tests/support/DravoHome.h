// Points the program folder (DRAVO_HOME) at a folder for one test, or clears
// it with nullptr, and restores the previous setting at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class DravoHome {
public:
    explicit DravoHome(const char* value)
    {
        if (const char* old = std::getenv("DRAVO_HOME")) saved_ = old;
        if (value) ::setenv("DRAVO_HOME", value, 1);
        else ::unsetenv("DRAVO_HOME");
    }
    explicit DravoHome(const std::string& value) : DravoHome(value.c_str()) {}
    ~DravoHome()
    {
        if (saved_) ::setenv("DRAVO_HOME", saved_->c_str(), 1);
        else ::unsetenv("DRAVO_HOME");
    }
    DravoHome(const DravoHome&) = delete;
    DravoHome& operator=(const DravoHome&) = delete;

private:
    std::optional<std::string> saved_;
};
