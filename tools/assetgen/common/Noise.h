#pragma once
// Tileable value noise: smooth pseudo-random fields that repeat every `period` lattice cells, so
// textures built from them wrap without a seam. A pure function of the seed and the coordinates.
#include <cmath>
#include <cstdint>

class Noise {
public:
    Noise(uint32_t seed, int period) : seed(seed), period(period > 0 ? period : 1) {}

    // Smooth noise in [0, 1] at lattice coordinates (x, y); repeats every `period` cells.
    double value(double x, double y) const { return valueAt(x, y, period); }

    // Sum of `octaves` layers, each of double frequency and half amplitude, normalised to [0, 1].
    // Still repeats every `period` cells of the first layer.
    double fbm(double x, double y, int octaves) const {
        double sum = 0, amp = 1, norm = 0;
        int p = period;
        for (int o = 0; o < octaves; ++o) {
            sum += amp * valueAt(x, y, p);
            norm += amp;
            amp *= 0.5;
            x *= 2;
            y *= 2;
            p *= 2;
        }
        return sum / norm;
    }

private:
    uint32_t seed;
    int period;

    double lattice(int ix, int iy, int p) const {
        ix = ((ix % p) + p) % p;
        iy = ((iy % p) + p) % p;
        uint32_t h =
            seed * 0x9E3779B1u ^ uint32_t(ix) * 0x85EBCA77u ^ uint32_t(iy) * 0xC2B2AE3Du ^ uint32_t(p);
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return (h & 0xFFFFFF) / double(0xFFFFFF);
    }

    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

    double valueAt(double x, double y, int p) const {
        double fx = std::floor(x), fy = std::floor(y);
        int ix = int(fx), iy = int(fy);
        double tx = fade(x - fx), ty = fade(y - fy);
        double a = lattice(ix, iy, p), b = lattice(ix + 1, iy, p);
        double c = lattice(ix, iy + 1, p), d = lattice(ix + 1, iy + 1, p);
        double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        return top + (bottom - top) * ty;
    }
};
