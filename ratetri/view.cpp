#include "view.h"

#include <cmath>
#include <limits>

namespace ratetri {

namespace {

constexpr double Epsilon = std::numeric_limits<double>::epsilon();
// Units in the last place within which a computed edge or place lies from its exact
// value: each of the few operations that make it rounds by half a unit.
constexpr double FewUlps = 8;
// A count of steps that a double holds exactly, with room for its product with the span.
constexpr double MaxSteps = 0x1p50;
// An offset within this part of a step of a whole number of steps is that number; the
// offset's own rounding must be smaller still for the count to be trusted.
constexpr double SnapTolerance = 0.01;

} // namespace

void ViewAxis::follow(double low, double high, int pixels)
{
    if (low == m_low && high == m_high) {
        if (pixels != m_pixels) {
            startOrigin(low, high, error());
            m_pixels = pixels;
        }
        return;
    }
    startOrigin(low, high, 0);
    m_pixels = pixels;
}

void ViewAxis::shift(double offset, double offsetError)
{
    if (offset == 0)
        return;
    const double step = (m_originHigh - m_originLow) / (m_pixels * GridSteps);
    const double steps = offset / step;
    const double nearest = std::nearbyint(steps);
    const double tolerance = (offsetError + FewUlps * Epsilon * std::abs(offset)) / std::abs(step);
    const bool wholeSteps = m_pixels > 0 && std::isfinite(steps) && tolerance <= SnapTolerance
        && std::abs(steps - nearest) <= SnapTolerance && std::abs(m_steps - nearest) <= MaxSteps;
    if (wholeSteps) {
        m_steps -= nearest;
        computeEdges();
        return;
    }
    const double carried
        = error() + offsetError + FewUlps * Epsilon * (std::abs(m_low) + std::abs(m_high) + std::abs(offset));
    startOrigin(m_low - offset, m_high - offset, carried);
}

double ViewAxis::error() const
{
    if (m_steps == 0)
        return m_originError;
    return m_originError + FewUlps * Epsilon * (std::abs(m_low) + std::abs(m_high));
}

double ViewAxis::placeError(double at) const
{
    return error() * (1 + 2 * reach(at)) + mappingError(at);
}

double ViewAxis::mappingError(double at) const
{
    return FewUlps * Epsilon * (std::abs(at) + std::abs(m_low) + std::abs(m_high)) * (1 + reach(at));
}

// How many view lengths a place lies from the low edge.
double ViewAxis::reach(double at) const
{
    const double span = std::abs(m_high - m_low);
    return span > 0 ? std::abs(at - m_low) / span : 0;
}

void ViewAxis::startOrigin(double low, double high, double error)
{
    m_originLow = low;
    m_originHigh = high;
    m_originError = error;
    m_steps = 0;
    m_low = low;
    m_high = high;
}

void ViewAxis::computeEdges()
{
    const double shift = m_steps * (m_originHigh - m_originLow) / (m_pixels * GridSteps);
    m_low = m_originLow + shift;
    m_high = m_originHigh + shift;
}

} // namespace ratetri
