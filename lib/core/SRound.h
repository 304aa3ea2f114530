#pragma once

#include <math.h>
#include <stdint.h>

// Turns floating-point values into whole numbers, the same way in every build.
// A value computed from decimal factors often misses the whole number it stands
// for by a few units in its last place (0.29 * 100 gives 28.999999999999996, a
// grey of 1 comes out of the luminance weights as 0.9999999999999999); a plain
// cast would drop such a value to the number below. The conversions here take a
// value that lies within that noise of a whole number as the number itself, and
// otherwise keep their meaning: Truncate drops the fraction, Nearest rounds,
// Ceiling rounds up.
class SRound
{
public:
    // The whole part (towards zero) as a double; NaN stays NaN.
    static double Whole(double value)
    {
        double nearest = round(value);
        return fabs(value - nearest) <= Noise(value) ? nearest : trunc(value);
    }

    // The smallest whole number not below value, clamped to the int range; 0 for NaN.
    static int Ceiling(double value)
    {
        double nearest = round(value);
        double whole = fabs(value - nearest) <= Noise(value) ? nearest : ceil(value);
        return (int)Clamp(whole, -2147483648.0, 2147483647.0);
    }

    // The whole part (towards zero), clamped to the int range; 0 for NaN.
    static int Truncate(double value) { return (int)Clamp(Whole(value), -2147483648.0, 2147483647.0); }

    // The whole part (towards zero), clamped to the 64-bit range; 0 for NaN.
    static int64_t Truncate64(double value)
    {
        double whole = Whole(value);
        if (!(whole == whole))
            return 0;
        if (whole >= 9223372036854775808.0)
            return INT64_MAX;
        if (whole <= -9223372036854775808.0)
            return INT64_MIN;
        return (int64_t)whole;
    }

    // The nearest whole number, halves away from zero, clamped to the int range; 0 for NaN.
    static int Nearest(double value) { return Truncate(value + (value < 0 ? -0.5 : 0.5)); }

private:
    // Relative distance from a whole number that counts as arithmetic noise: a
    // few thousand units in the last place, far below any fraction that means
    // something in pixels, milliseconds, colour channels or samples.
    static constexpr double kNoise = 1e-12;
    // The band's bound: past about 1e9 a relative band would swallow real fractions
    // (at 5e11 it is half a unit, and truncation would round).
    static constexpr double kMaxNoise = 1e-3;

    // The distance from a whole number that value may lie within as noise.
    static double Noise(double value)
    {
        double noise = kNoise * (fabs(value) > 1.0 ? fabs(value) : 1.0);
        return noise < kMaxNoise ? noise : kMaxNoise;
    }

    // NaN gives 0; otherwise value limited to low .. high.
    static double Clamp(double value, double low, double high)
    {
        if (!(value == value))
            return 0.0;
        return value < low ? low : (value > high ? high : value);
    }
};
