// The call log and fault switches of a simulated device reached through a
// maker's library: every library call that reaches the device is logged by
// name and arguments, and a test can make a named call fail.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

class SimLibraryCalls {
public:
    // Faults: while set, calls to the library function of that name fail,
    // changing nothing.
    void FailCall(std::string_view function, bool failing = true)
    {
        if (failing)
            failing_.emplace(function);
        else if (auto it = failing_.find(function); it != failing_.end())
            failing_.erase(it);
    }
    bool Fails(std::string_view function) const { return failing_.find(function) != failing_.end(); }
    // Every library call that reached the device, oldest first, as
    // "<function> <arguments>".
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    // Logs the call; false when a fault is set on it.
    bool LogCall(std::string_view function, const std::string& arguments)
    {
        std::string call(function);
        if (!arguments.empty()) call += " " + arguments;
        calls_.push_back(std::move(call));
        return !Fails(function);
    }

private:
    std::set<std::string, std::less<>> failing_;
    std::vector<std::string> calls_;
};
