// Registers a main-window handler for the length of one test; the program's
// own handler of that name comes back afterwards, so later tests in the same
// process find it bound.
#pragma once

#include "app/MainFormEvents.h"

#include <optional>
#include <string>
#include <utility>

class ScopedHandler {
public:
    ScopedHandler(const std::string& name, THandlerRegistry::Handler handler) : name_(name)
    {
        if (const THandlerRegistry::Handler* previous = MainFormHandlers().Find(name))
            previous_ = *previous;
        MainFormHandlers().Add(name, std::move(handler));
    }
    ~ScopedHandler()
    {
        if (previous_)
            MainFormHandlers().Add(name_, std::move(*previous_));
        else
            MainFormHandlers().Remove(name_);
    }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    std::string name_;
    std::optional<THandlerRegistry::Handler> previous_;
};
