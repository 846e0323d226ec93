#ifndef ORVIK_FACTOR_SCALE_HPP
#define ORVIK_FACTOR_SCALE_HPP

#include "experiment/Design.hpp"

namespace orvik
{
// Where a draw on [0, 1] falls in a factor's range, as the model holds it: a
// real parameter at LO + u (HI - LO), a whole one at floor(LO + u (HI - LO + 1))
// so that each whole value has an equal share, HI included (u = 1 gives HI).
class FactorScale
{
public:
    static double value(const Design::Factor& factor, double unit);
};
} // namespace orvik

#endif
