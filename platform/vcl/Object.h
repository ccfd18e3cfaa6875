// TObject: the common base of the class library's objects, so that event
// handlers receive their sender as the class library passes it.
#pragma once

#include <functional>

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

// The plain event: the sender only (OnClick, OnShow, OnTimer ...).
using TNotifyEvent = std::function<void(TObject* Sender)>;
