#pragma once
// A seeded source of scatter for speckle, ripples and hand-drawn jitter: the same seed draws the
// same picture on every run.

#include <random>

namespace pot::pictures {

class Speckle {
public:
    explicit Speckle(unsigned seed) : engine_(seed) {}

    // A value spread evenly over [low, high].
    double Between(double low, double high) {
        const double unit = static_cast<double>(engine_() - std::minstd_rand::min()) /
                            static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
        return low + (high - low) * unit;
    }

    // A value in [-1, 1], gathered towards 0.
    double Centred() {
        return (Between(-1.0, 1.0) + Between(-1.0, 1.0) + Between(-1.0, 1.0)) / 3.0;
    }

private:
    std::minstd_rand engine_;
};

} // namespace pot::pictures
