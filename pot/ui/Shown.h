#pragma once
// The value last written to one widget property, so that an unchanged value is not written
// again.

#include <optional>

namespace pot {

template <typename T> class Shown {
public:
    // True when value differs from the one last shown, or nothing has been shown; remembers it.
    bool Changes(const T& value) {
        if (value_ && *value_ == value) {
            return false;
        }
        value_ = value;
        return true;
    }

private:
    std::optional<T> value_;
};

} // namespace pot
