// A flag set while a scope runs and cleared however it ends, also by an
// exception: a re-entry guard or a "busy" mark.
#pragma once

class TSetWhile {
public:
    explicit TSetWhile(bool& flag) : flag_(flag) { flag_ = true; }
    ~TSetWhile() { flag_ = false; }
    TSetWhile(const TSetWhile&) = delete;
    TSetWhile& operator=(const TSetWhile&) = delete;

private:
    bool& flag_;
};
