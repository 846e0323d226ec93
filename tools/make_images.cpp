// Draws Tessary's bitmap resources procedurally so the repository needs no
// third-party artwork and the files can be regenerated at any time.
//
// Usage: make_images OUTDIR           the images the programs read (res/)
//        make_images --icons DIR      the desktop icon, DIR/SIZExSIZE/apps/tessary.png
//                                     for each size (data/icons/hicolor)
//
// Only sf::Image is used, so this runs headless (no window or GL context).

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// Fixed-seed xorshift64*: rerunning the tool must reproduce identical files.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

struct Col {
    float r, g, b;
};
Col operator*(Col c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Col mix(Col a, Col b, float t) { return a * (1.0f - t) + b * t; }
Col rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

float clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

struct Vec3 {
    float x, y, z;
};
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalize(Vec3 v) {
    const float l = std::sqrt(dot(v, v));
    return l > 0.0f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0.0f, 0.0f, 1.0f};
}

// Light comes from the top-left (image y grows downwards), as in most
// top-down games, so every picture is lit consistently.
const Vec3 kLight = normalize({-0.5f, -0.6f, 0.62f});
const Vec3 kHalf = normalize({kLight.x, kLight.y, kLight.z + 1.0f});

float diffuse(Vec3 n) { return std::max(0.0f, dot(n, kLight)); }
float glint(Vec3 n, float shininess) { return std::pow(std::max(0.0f, dot(n, kHalf)), shininess); }

// Normal of an ellipsoid cap at normalised in-ellipse coordinates (u, v).
Vec3 domeNormal(float u, float v, float flatness) {
    const float q = std::min(1.0f, u * u + v * v);
    return normalize({u, v, flatness * std::sqrt(1.0f - q) + 0.05f});
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0.0f ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Integer hash -> [0,1); cheap and stateless so noise needs no tables.
float hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Value noise on a lattice of `cell` pixels; period > 0 wraps the lattice so
// the result tiles every period*cell pixels.
float valueNoise(float x, float y, float cell, int period, std::uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    auto wrap = [period](int i) { return period > 0 ? ((i % period) + period) % period : i; };
    const int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
    const float a = hash2(x0, y0, seed), b = hash2(x1, y0, seed);
    const float c = hash2(x0, y1, seed), d = hash2(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, float cell, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, cell, period, seed + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

// Supersampled, premultiplied RGBA canvas. Shapes are evaluated per
// subsample with hard edges; averaging on resolve gives soft, anti-aliased
// borders that survive the strong downscaling at typical zoom levels.
class Canvas {
public:
    Canvas(int width, int height, int ss, bool wrap)
        : w_(width), h_(height), ss_(ss), wrap_(wrap), px_(static_cast<std::size_t>(width * ss * height * ss)) {
        for (auto& p : px_) p = {0.0f, 0.0f, 0.0f, 0.0f};
    }

    // `shade(x, y, colour)` returns coverage in [0,1] for a point in output
    // pixel units and fills `colour`. With wrapping, coordinates outside the
    // canvas land on the opposite side, which keeps textures tileable.
    template <class F>
    void paint(float x0, float y0, float x1, float y1, F shade) {
        const int W = w_ * ss_, H = h_ * ss_;
        const float s = static_cast<float>(ss_);
        int ix0 = static_cast<int>(std::floor(x0 * s)), iy0 = static_cast<int>(std::floor(y0 * s));
        int ix1 = static_cast<int>(std::ceil(x1 * s)), iy1 = static_cast<int>(std::ceil(y1 * s));
        if (!wrap_) {
            ix0 = std::max(ix0, 0);
            iy0 = std::max(iy0, 0);
            ix1 = std::min(ix1, W);
            iy1 = std::min(iy1, H);
        }
        for (int iy = iy0; iy < iy1; ++iy) {
            for (int ix = ix0; ix < ix1; ++ix) {
                Col c{0.0f, 0.0f, 0.0f};
                const float a = shade((static_cast<float>(ix) + 0.5f) / s, (static_cast<float>(iy) + 0.5f) / s, c);
                if (a <= 0.0f) continue;
                const int wx = ((ix % W) + W) % W, wy = ((iy % H) + H) % H;
                auto& p = px_[static_cast<std::size_t>(wy * W + wx)];
                const float k = std::min(a, 1.0f);
                p[0] = clamp01(c.r) * k + p[0] * (1.0f - k);
                p[1] = clamp01(c.g) * k + p[1] * (1.0f - k);
                p[2] = clamp01(c.b) * k + p[2] * (1.0f - k);
                p[3] = k + p[3] * (1.0f - k);
            }
        }
    }

    sf::Image resolve(bool opaque) const {
        sf::Image img;
        img.create(static_cast<unsigned>(w_), static_cast<unsigned>(h_), sf::Color::Transparent);
        const int W = w_ * ss_;
        const float n = static_cast<float>(ss_ * ss_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                std::array<float, 4> acc{0.0f, 0.0f, 0.0f, 0.0f};
                for (int sy = 0; sy < ss_; ++sy)
                    for (int sx = 0; sx < ss_; ++sx) {
                        const auto& p = px_[static_cast<std::size_t>((y * ss_ + sy) * W + x * ss_ + sx)];
                        for (int k = 0; k < 4; ++k) acc[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
                    }
                const float a = acc[3] / n;
                if (a <= 0.0f) continue;
                auto to8 = [](float v) { return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255.0f)); };
                img.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                             sf::Color(to8(acc[0] / n / a), to8(acc[1] / n / a), to8(acc[2] / n / a),
                                       opaque ? 255 : to8(a)));
            }
        }
        return img;
    }

private:
    int w_, h_, ss_;
    bool wrap_;
    std::vector<std::array<float, 4>> px_;
};

// ---------------------------------------------------------------- ants ---

struct AntLook {
    Col body;
    Col limb;
    Col eye;
    float ambient;   // how dark the unlit side gets
    float shine;     // strength of the glint on the chitin
};

// Shapes given in their own units, drawn onto `target` scaled, turned by
// `angle` and moved so that their origin lands on (x, y): the ant of the
// 24-pixel images is drawn large and at a slant on the icon this way.
template <class Target>
class Placed {
public:
    Placed(Target& target, float scale, float angle, float x, float y)
        : target_(target), scale_(scale), cos_(std::cos(angle)), sin_(std::sin(angle)), x_(x), y_(y) {}

    template <class F>
    void paint(float x0, float y0, float x1, float y1, F shade) {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& corner : {std::array<float, 2>{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
            const float px = x_ + scale_ * (corner[0] * cos_ - corner[1] * sin_);
            const float py = y_ + scale_ * (corner[0] * sin_ + corner[1] * cos_);
            minX = std::min(minX, px);
            minY = std::min(minY, py);
            maxX = std::max(maxX, px);
            maxY = std::max(maxY, py);
        }
        target_.paint(minX, minY, maxX, maxY, [&](float px, float py, Col& c) {
            const float dx = (px - x_) / scale_, dy = (py - y_) / scale_;
            return shade(dx * cos_ + dy * sin_, -dx * sin_ + dy * cos_, c);
        });
    }

private:
    Target& target_;
    float scale_, cos_, sin_, x_, y_;
};

template <class Target>
void drawLimb(Target& cv, const std::vector<std::array<float, 2>>& pts, float width0, float width1, Col colour) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        const float half = 0.5f * (width0 + (width1 - width0) * t0);
        const auto a = pts[i], b = pts[i + 1];
        cv.paint(std::min(a[0], b[0]) - 1.0f, std::min(a[1], b[1]) - 1.0f, std::max(a[0], b[0]) + 1.0f,
                 std::max(a[1], b[1]) + 1.0f, [&](float x, float y, Col& c) {
                     c = colour;
                     return segmentDistance(x, y, a[0], a[1], b[0], b[1]) <= half ? 1.0f : 0.0f;
                 });
    }
}

// `stripes` adds the faint segment bands of the gaster.
template <class Target>
void drawSegment(Target& cv, float cx, float cy, float rx, float ry, const AntLook& look, bool stripes) {
    cv.paint(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y, Col& c) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        const float q = u * u + v * v;
        if (q > 1.0f) return 0.0f;
        const Vec3 n = domeNormal(u, v, 1.0f);
        float k = look.ambient + (1.0f - look.ambient) * diffuse(n) * 1.25f;
        if (stripes) {
            for (float band : {-0.45f, -0.05f, 0.35f}) k *= 1.0f - 0.16f * (1.0f - smoothstep(0.0f, 0.12f, std::fabs(u - band)));
        }
        k *= 1.0f - 0.25f * smoothstep(0.7f, 1.0f, q);  // darker rim keeps the outline readable
        c = look.body * k + Col{1.0f, 1.0f, 1.0f} * (look.shine * glint(n, 24.0f));
        return 1.0f;
    });
}

// Ant seen from above facing +x, on a 24x24 canvas centred on y = 12.
template <class Target>
void drawAnt(Target& cv, const AntLook& look) {
    const float cy = 12.0f;
    auto mirror = [cy](std::vector<std::array<float, 2>> pts) {
        for (auto& p : pts) p[1] = 2.0f * cy - p[1];
        return pts;
    };
    const std::vector<std::vector<std::array<float, 2>>> legs = {
        {{13.2f, 11.0f}, {15.0f, 8.2f}, {17.2f, 6.6f}, {19.2f, 5.2f}},  // front
        {{12.2f, 10.8f}, {12.6f, 7.2f}, {11.6f, 4.6f}, {11.0f, 2.4f}},  // middle
        {{11.2f, 11.0f}, {9.2f, 8.0f}, {6.0f, 6.0f}, {3.0f, 4.4f}},     // hind
    };
    for (const auto& leg : legs) {
        drawLimb(cv, leg, 1.05f, 0.65f, look.limb);
        drawLimb(cv, mirror(leg), 1.05f, 0.65f, look.limb);
    }
    const std::vector<std::array<float, 2>> antenna = {{18.6f, 10.6f}, {19.6f, 7.8f}, {21.4f, 6.4f}, {23.0f, 6.0f}};
    drawLimb(cv, antenna, 0.75f, 0.6f, look.limb);
    drawLimb(cv, mirror(antenna), 0.75f, 0.6f, look.limb);
    const std::vector<std::array<float, 2>> mandible = {{19.0f, 10.9f}, {20.2f, 11.0f}, {20.7f, 11.7f}};
    drawLimb(cv, mandible, 0.7f, 0.5f, look.limb);
    drawLimb(cv, mirror(mandible), 0.7f, 0.5f, look.limb);

    drawSegment(cv, 5.3f, cy, 4.4f, 3.4f, look, true);   // gaster
    drawSegment(cv, 9.6f, cy, 1.0f, 0.9f, look, false);  // petiole
    drawSegment(cv, 12.4f, cy, 2.8f, 1.75f, look, false); // thorax
    drawSegment(cv, 15.0f, cy, 0.9f, 0.8f, look, false);  // neck
    drawSegment(cv, 17.3f, cy, 2.5f, 2.3f, look, false);  // head
    for (float ey : {cy - 1.55f, cy + 1.55f}) {
        cv.paint(17.3f, ey - 1.0f, 19.5f, ey + 1.0f, [&](float x, float y, Col& c) {
            const float dx = (x - 18.3f) / 0.65f, dy = (y - ey) / 0.55f;
            c = look.eye;
            return dx * dx + dy * dy <= 1.0f ? 1.0f : 0.0f;
        });
    }
}

sf::Image makeAnt() {
    Canvas cv(24, 24, 8, false);
    // Light enough that a multiplicative tint (black, orange, grey) shows
    // through, with the shading kept in the brightness only.
    drawAnt(cv, {rgb(246, 246, 244), rgb(222, 222, 220), rgb(150, 150, 150), 0.62f, 0.35f});
    return cv.resolve(false);
}

sf::Image makeAntWithFood() {
    Canvas cv(24, 24, 8, false);
    drawAnt(cv, {rgb(92, 56, 32), rgb(48, 30, 18), rgb(20, 12, 8), 0.42f, 0.55f});
    // Crumb held in the mandibles; slightly irregular so it reads as food,
    // not as an extra body segment.
    const float fx = 21.3f, fy = 12.0f;
    cv.paint(fx - 3.0f, fy - 3.0f, fx + 3.0f, fy + 3.0f, [&](float x, float y, Col& c) {
        const float dx = x - fx, dy = y - fy;
        const float ang = std::atan2(dy, dx);
        const float r = 2.45f * (1.0f + 0.08f * std::sin(3.0f * ang + 0.7f) + 0.05f * std::sin(5.0f * ang));
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        if (d > 1.0f) return 0.0f;
        const Vec3 n = domeNormal(dx / r, dy / r, 1.0f);
        const float k = (0.45f + 0.75f * diffuse(n)) * (1.0f - 0.3f * smoothstep(0.75f, 1.0f, d));
        c = rgb(214, 226, 96) * k + Col{1.0f, 1.0f, 0.9f} * (0.45f * glint(n, 20.0f));
        return 1.0f;
    });
    return cv.resolve(false);
}

// ---------------------------------------------------------------- rock ---

sf::Image makeRock() {
    const int size = 128;
    const float c = 64.0f;
    Rng rng(0x5EED0C4Bu);
    const float ph1 = rng.range(0, 2 * kPi), ph2 = rng.range(0, 2 * kPi), ph3 = rng.range(0, 2 * kPi);
    // Outline radius stays below ~59 px so everything outside the inscribed
    // circle, and in particular the corners, is fully transparent.
    auto radius = [&](float ang) {
        return 51.0f * (1.0f + 0.07f * std::sin(2.0f * ang + ph1) + 0.04f * std::sin(3.0f * ang + ph2) +
                        0.025f * std::sin(5.0f * ang + ph3));
    };

    // Voronoi facets give the stylized low-poly boulder look.
    struct Facet {
        float x, y;
        Vec3 n;
        float tone;
    };
    std::vector<Facet> facets;
    while (facets.size() < 34) {
        const float x = rng.range(6.0f, 122.0f), y = rng.range(6.0f, 122.0f);
        const float dx = x - c, dy = y - c;
        const float r = radius(std::atan2(dy, dx));
        if (dx * dx + dy * dy > r * r * 0.95f) continue;
        const Vec3 dome = domeNormal(dx / r, dy / r, 1.1f);
        const Vec3 n = normalize({dome.x + rng.range(-0.28f, 0.28f), dome.y + rng.range(-0.28f, 0.28f), dome.z});
        facets.push_back({x, y, n, rng.range(0.9f, 1.08f)});
    }

    Canvas cv(size, size, 3, false);
    cv.paint(0, 0, static_cast<float>(size), static_cast<float>(size), [&](float x, float y, Col& col) {
        const float dx = x - c, dy = y - c;
        const float r = radius(std::atan2(dy, dx));
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > r) return 0.0f;
        std::size_t best = 0;
        float d1 = 1e9f, d2 = 1e9f;
        for (std::size_t i = 0; i < facets.size(); ++i) {
            const float fx = x - facets[i].x, fy = y - facets[i].y;
            const float dd = fx * fx + fy * fy;
            if (dd < d1) {
                d2 = d1;
                d1 = dd;
                best = i;
            } else if (dd < d2) {
                d2 = dd;
            }
        }
        const float edge = std::sqrt(d2) - std::sqrt(d1);  // ~2x distance to the facet border
        const Vec3 smooth = domeNormal(dx / r, dy / r, 1.1f);
        const Vec3& fn = facets[best].n;
        const Vec3 n = normalize({0.7f * fn.x + 0.3f * smooth.x, 0.7f * fn.y + 0.3f * smooth.y,
                                  0.7f * fn.z + 0.3f * smooth.z});
        const float grain = fbm(x, y, 6.0f, 0, 3, 17u) - 0.5f;
        float k = (0.32f + 0.8f * diffuse(n)) * facets[best].tone * (1.0f + 0.22f * grain);
        k *= 0.82f + 0.18f * smoothstep(0.0f, 1.6f, edge);            // facet seams
        k *= 1.0f - 0.45f * smoothstep(r - 3.0f, r, d);                // dark outline
        k += 0.18f * glint(n, 16.0f);
        const float fleck = hash2(static_cast<int>(x * 2.0f), static_cast<int>(y * 2.0f), 99u);
        if (fleck > 0.985f) k *= 0.7f;
        else if (fleck < 0.012f) k *= 1.2f;
        col = mix(rgb(128, 126, 122), rgb(140, 136, 128), grain + 0.5f) * k * 1.35f;
        return 1.0f;
    });

    // A few cracks: the wall facing the light catches a thin highlight just
    // below-right of the dark groove.
    for (int crack = 0; crack < 4; ++crack) {
        std::vector<std::array<float, 2>> pts;
        const float ang = rng.range(0, 2 * kPi);
        float x = c + std::cos(ang) * radius(ang) * 0.97f, y = c + std::sin(ang) * radius(ang) * 0.97f;
        float heading = ang + kPi + rng.range(-0.6f, 0.6f);
        const int steps = 4 + rng.below(4);
        for (int s = 0; s <= steps; ++s) {
            pts.push_back({x, y});
            x += std::cos(heading) * rng.range(3.5f, 6.0f);
            y += std::sin(heading) * rng.range(3.5f, 6.0f);
            heading += rng.range(-0.7f, 0.7f);
        }
        auto shifted = pts;
        for (auto& p : shifted) {
            p[0] += 1.0f;
            p[1] += 1.0f;
        }
        drawLimb(cv, shifted, 1.1f, 0.4f, rgb(168, 165, 158));
        drawLimb(cv, pts, 2.0f, 0.6f, rgb(40, 38, 36));
    }
    return cv.resolve(false);
}

// ------------------------------------------------------------- anthill ---

sf::Image makeAnthill() {
    const int size = 128;
    const float c = 64.0f;
    Rng rng(0xA17411u);
    const float ph1 = rng.range(0, 2 * kPi), ph2 = rng.range(0, 2 * kPi);
    auto baseRadius = [&](float ang) {
        return 55.0f * (1.0f + 0.04f * std::sin(3.0f * ang + ph1) + 0.03f * std::sin(7.0f * ang + ph2));
    };
    const float holeR = 7.0f;

    // Height: a broad mound with a raised rim of dug-out soil around the hole.
    auto height = [&](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float t = clamp01(d / baseRadius(std::atan2(dy, dx)));
        const float mound = 20.0f * std::pow(1.0f - t * t, 1.4f);
        const float rim = 6.0f * std::exp(-((d - 10.0f) * (d - 10.0f)) / 30.0f);
        const float pit = -14.0f * (1.0f - smoothstep(holeR - 1.0f, holeR + 3.0f, d));
        return mound + rim + pit + 2.5f * fbm(x, y, 10.0f, 0, 3, 5u);
    };

    Canvas cv(size, size, 3, false);
    cv.paint(0, 0, static_cast<float>(size), static_cast<float>(size), [&](float x, float y, Col& col) {
        const float dx = x - c, dy = y - c;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float R = baseRadius(std::atan2(dy, dx));
        const float ragged = R + 3.0f * (fbm(x, y, 4.0f, 0, 2, 8u) - 0.5f);
        if (d > ragged) return 0.0f;
        const float e = 0.5f;
        const Vec3 n = normalize({-(height(x + e, y) - height(x - e, y)) / (2 * e),
                                  -(height(x, y + e) - height(x, y - e)) / (2 * e), 1.0f});
        const float t = d / R;
        const float rings = 1.0f + 0.07f * std::sin(d * 0.85f + 4.0f * fbm(x, y, 12.0f, 0, 2, 3u));
        Col base = mix(rgb(176, 136, 84), rgb(132, 94, 56), smoothstep(0.2f, 1.0f, t));
        base = mix(base, rgb(150, 112, 70), fbm(x, y, 5.0f, 0, 2, 11u) * 0.5f);
        float k = (0.45f + 0.7f * diffuse(n)) * rings;
        const float edgeAlpha = 1.0f - smoothstep(ragged - 2.5f, ragged, d) * 0.6f;
        if (d < holeR + 1.0f) {
            // Inside the entrance: near black, the far (lit) wall a little lighter.
            const float depth = 1.0f - smoothstep(holeR - 4.0f, holeR + 1.0f, d);
            const float wall = clamp01((dx * -kLight.x + dy * -kLight.y) / (holeR + 1.0f));
            Col hole = mix(rgb(18, 11, 6), rgb(70, 46, 26), wall * (1.0f - depth * 0.6f));
            col = mix(base * k, hole, smoothstep(holeR + 1.0f, holeR - 0.5f, d));
            return 1.0f;
        }
        col = base * k;
        return edgeAlpha;
    });

    // Excavated grains, denser near the entrance, each with a tiny shadow.
    for (int i = 0; i < 650; ++i) {
        const float ang = rng.range(0, 2 * kPi);
        const float u = rng.uniform();
        const float d = holeR + 2.0f + (baseRadius(ang) - holeR - 2.0f) * u * u * 1.02f;
        const float gx = c + std::cos(ang) * d, gy = c + std::sin(ang) * d;
        const float r = rng.range(0.45f, 1.25f) * (d < 25.0f ? 1.15f : 1.0f);
        const float pick = rng.uniform();
        const Col g = pick < 0.4f ? rgb(186, 148, 98) : pick < 0.85f ? rgb(112, 78, 46) : rgb(214, 186, 136);
        cv.paint(gx - 2, gy - 2, gx + 3, gy + 3, [&](float x, float y, Col& col) {
            const float sx = x - gx - 0.5f, sy = y - gy - 0.5f;
            col = rgb(60, 40, 22);
            return sx * sx + sy * sy <= r * r ? 0.45f : 0.0f;
        });
        cv.paint(gx - 2, gy - 2, gx + 2, gy + 2, [&](float x, float y, Col& col) {
            const float u2 = (x - gx) / r, v2 = (y - gy) / r;
            if (u2 * u2 + v2 * v2 > 1.0f) return 0.0f;
            col = g * (0.5f + 0.55f * diffuse(domeNormal(u2, v2, 1.0f)));
            return 1.0f;
        });
    }
    return cv.resolve(false);
}

// ----------------------------------------------------------- food pile ---

sf::Image makeFoodPile() {
    const int size = 64;
    const float c = 32.0f;
    Rng rng(0xF00D5EEDu);
    Canvas cv(size, size, 4, false);

    // Soft contact shadow so the pile sits on the ground.
    cv.paint(0, 0, 64, 64, [&](float x, float y, Col& col) {
        const float dx = (x - c - 1.5f) / 27.0f, dy = (y - c - 2.0f) / 25.0f;
        const float q = std::sqrt(dx * dx + dy * dy);
        col = rgb(20, 16, 8);
        return 0.35f * (1.0f - smoothstep(0.6f, 1.0f, q));
    });

    struct Seed {
        float x, y, rx, ry, rot, h;
        Col col;
    };
    const std::array<Col, 6> palette = {rgb(236, 200, 72), rgb(172, 206, 92), rgb(232, 146, 56),
                                        rgb(242, 222, 160), rgb(204, 216, 82), rgb(222, 176, 60)};
    std::vector<Seed> seeds;
    for (int i = 0; i < 95; ++i) {
        const float ang = rng.range(0, 2 * kPi);
        const float t = std::sqrt(rng.uniform());
        const float rx = rng.range(2.6f, 4.0f) * (1.15f - 0.3f * t);
        const float dist = t * (22.0f - rx);
        seeds.push_back({c + std::cos(ang) * dist, c + std::sin(ang) * dist * 0.92f, rx, rx * rng.range(0.6f, 0.85f),
                         rng.range(0, kPi), 1.0f - t + rng.range(0.0f, 0.15f),
                         palette[static_cast<std::size_t>(rng.below(static_cast<int>(palette.size())))]});
    }
    // Outer seeds first so the heap appears to rise towards its centre.
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.h < b.h; });

    for (const Seed& s : seeds) {
        const float cr = std::cos(s.rot), sr = std::sin(s.rot);
        const float ext = s.rx + 2.0f;
        auto local = [&](float x, float y, float& u, float& v) {
            const float dx = x - s.x, dy = y - s.y;
            u = (dx * cr + dy * sr) / s.rx;
            v = (-dx * sr + dy * cr) / s.ry;
        };
        cv.paint(s.x - ext, s.y - ext, s.x + ext + 1, s.y + ext + 1, [&](float x, float y, Col& col) {
            float u, v;
            local(x - 0.9f, y - 1.1f, u, v);
            col = rgb(40, 28, 10);
            return u * u + v * v <= 1.0f ? 0.4f : 0.0f;
        });
        const float bright = 0.75f + 0.35f * s.h;  // higher seeds catch more light
        cv.paint(s.x - ext, s.y - ext, s.x + ext, s.y + ext, [&](float x, float y, Col& col) {
            float u, v;
            local(x, y, u, v);
            const float q = u * u + v * v;
            if (q > 1.0f) return 0.0f;
            const Vec3 nl = domeNormal(u, v, 0.9f);
            const Vec3 n{nl.x * cr - nl.y * sr, nl.x * sr + nl.y * cr, nl.z};
            float k = (0.4f + 0.75f * diffuse(n)) * bright;
            k *= 1.0f - 0.35f * smoothstep(0.7f, 1.0f, q);
            col = s.col * k + Col{1.0f, 1.0f, 0.95f} * (0.4f * glint(n, 22.0f));
            return 1.0f;
        });
    }
    return cv.resolve(false);
}

// --------------------------------------------------------------- grass ---

sf::Image makeGrass() {
    const int size = 256;
    Rng rng(0x6A55u);
    Canvas cv(size, size, 2, true);

    // Every noise period divides the tile size, so opposite edges match.
    cv.paint(0, 0, static_cast<float>(size), static_cast<float>(size), [&](float x, float y, Col& col) {
        const float n = fbm(x, y, 64.0f, 4, 5, 21u);
        const float patch = fbm(x, y, 128.0f, 2, 2, 77u);
        // Low contrast at the largest scale so the repeat is not obvious when
        // many tiles are visible at once.
        Col base = mix(rgb(62, 88, 44), rgb(86, 114, 56), smoothstep(0.15f, 0.85f, n));
        base = mix(base, rgb(98, 110, 60), 0.3f * smoothstep(0.5f, 0.8f, patch));
        col = base;
        return 1.0f;
    });

    // Short tapered blade strokes; wrap-around painting keeps the seams
    // invisible where a blade crosses an edge.
    for (int i = 0; i < 5200; ++i) {
        const float x = rng.range(0, static_cast<float>(size)), y = rng.range(0, static_cast<float>(size));
        const float len = rng.range(3.5f, 9.0f);
        const float dir = rng.range(0, 2 * kPi);
        const float bend = rng.range(-0.5f, 0.5f);
        const bool light = rng.uniform() < 0.55f;
        const Col colour = light ? mix(rgb(104, 140, 66), rgb(130, 150, 76), rng.uniform())
                                 : mix(rgb(36, 60, 28), rgb(52, 76, 34), rng.uniform());
        const float alpha = rng.range(0.25f, 0.55f);
        const float w0 = rng.range(0.8f, 1.3f);
        std::array<std::array<float, 2>, 4> pts;
        float px = x, py = y, h = dir;
        for (auto& p : pts) {
            p = {px, py};
            px += std::cos(h) * len / 3.0f;
            py += std::sin(h) * len / 3.0f;
            h += bend;
        }
        for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
            const auto a = pts[s], b = pts[s + 1];
            const float half = 0.5f * w0 * (1.0f - static_cast<float>(s) / 3.0f) + 0.1f;
            cv.paint(std::min(a[0], b[0]) - 1.5f, std::min(a[1], b[1]) - 1.5f, std::max(a[0], b[0]) + 1.5f,
                     std::max(a[1], b[1]) + 1.5f, [&](float qx, float qy, Col& col) {
                         col = colour;
                         return segmentDistance(qx, qy, a[0], a[1], b[0], b[1]) <= half ? alpha : 0.0f;
                     });
        }
    }
    return cv.resolve(true);
}

// ---------------------------------------------------------------- icon ---

// The menu's picture of the program: a round patch of grass with a
// pheromone trail to the hill's entrance and a forager carrying food home.
// Drawn in 128 units, so each size is drawn afresh rather than scaled.
sf::Image makeIcon(int size) {
    const float unit = static_cast<float>(size) / 128.0f;
    Canvas cv(size, size, size < 64 ? 8 : 4, false);
    Placed<Canvas> icon(cv, unit, 0.0f, 0.0f, 0.0f);
    const float c = 64.0f, radius = 60.0f;

    icon.paint(0, 0, 128, 128, [&](float x, float y, Col& col) {
        const float dx = x - c, dy = y - c;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) return 0.0f;
        const float n = fbm(x, y, 24.0f, 0, 4, 21u);
        Col grass = mix(rgb(62, 96, 44), rgb(96, 132, 60), smoothstep(0.2f, 0.8f, n));
        // Lit from the top left like the other images, with a dark rim so the
        // disc reads on light and dark panels alike.
        const float light = 1.0f + 0.18f * (-(dx + dy) / (2.0f * radius));
        grass = grass * (light * (1.0f - 0.45f * smoothstep(radius - 5.0f, radius, d)));
        col = grass;
        return 1.0f;
    });

    // The hill's entrance at the lower right, the trail curving up to it.
    const float hx = 88.0f, hy = 90.0f;
    icon.paint(hx - 22, hy - 16, hx + 22, hy + 16, [&](float x, float y, Col& col) {
        const float u = (x - hx) / 21.0f, v = (y - hy) / 15.0f;
        const float q = u * u + v * v;
        if (q > 1.0f) return 0.0f;
        const Vec3 n = domeNormal(u, v, 0.8f);
        const float k = (0.45f + 0.75f * diffuse(n)) * (1.0f - 0.25f * smoothstep(0.7f, 1.0f, q));
        col = mix(rgb(176, 136, 84), rgb(132, 94, 56), std::sqrt(q)) * k;
        if (q < 0.09f) col = mix(rgb(18, 11, 6), col, smoothstep(0.04f, 0.09f, q));
        return 1.0f;
    });
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const float tx = 24.0f + 56.0f * t, ty = 30.0f + 48.0f * t * t + 6.0f * std::sin(t * kPi);
        icon.paint(tx - 3, ty - 3, tx + 3, ty + 3, [&](float x, float y, Col& col) {
            const float dx = x - tx, dy = y - ty;
            col = rgb(250, 226, 120);
            return dx * dx + dy * dy <= 4.0f ? 0.75f : 0.0f;
        });
    }

    // The forager: the brown ant of "ant - holding food.png", three times as
    // large, heading up and to the right with its crumb.
    const float scale = 3.1f, angle = -0.62f;
    const float ax = 58.0f, ay = 60.0f;
    const float ca = std::cos(angle), sa = std::sin(angle);
    Placed<Placed<Canvas>> ant(icon, scale, angle, ax - scale * (12.0f * ca - 12.0f * sa),
                               ay - scale * (12.0f * sa + 12.0f * ca));
    const AntLook brown{rgb(92, 56, 32), rgb(48, 30, 18), rgb(20, 12, 8), 0.42f, 0.55f};
    drawAnt(ant, brown);
    ant.paint(18.3f, 9.0f, 24.3f, 15.0f, [&](float x, float y, Col& col) {
        const float dx = x - 21.3f, dy = y - 12.0f;
        const float d = std::sqrt(dx * dx + dy * dy) / 2.45f;
        if (d > 1.0f) return 0.0f;
        const Vec3 n = domeNormal(dx / 2.45f, dy / 2.45f, 1.0f);
        col = rgb(214, 226, 96) * ((0.45f + 0.75f * diffuse(n)) * (1.0f - 0.3f * smoothstep(0.75f, 1.0f, d))) +
              Col{1.0f, 1.0f, 0.9f} * (0.45f * glint(n, 20.0f));
        return 1.0f;
    });
    return cv.resolve(false);
}

bool save(const sf::Image& img, const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name;
    if (!img.saveToFile(path)) {
        std::fprintf(stderr, "make_images: failed to write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%ux%u)\n", path.c_str(), img.getSize().x, img.getSize().y);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: %s OUTDIR\n       %s --icons DIR\n", argv[0], argv[0]);
        return 2;
    }
    bool ok = true;
    if (icons) {
        // The sizes desktop menus ask for most; others are scaled from these.
        for (const int size : {48, 128, 256}) {
            const std::string dir =
                std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
            std::error_code error;
            std::filesystem::create_directories(dir, error);
            ok = save(makeIcon(size), dir, "tessary.png") && ok;
        }
        return ok ? 0 : 1;
    }
    const std::string dir = argv[1];
    ok = save(makeAnt(), dir, "ant.png") && ok;
    ok = save(makeAntWithFood(), dir, "ant - holding food.png") && ok;
    ok = save(makeRock(), dir, "rock - stylized.png") && ok;
    ok = save(makeAnthill(), dir, "anthill.png") && ok;
    ok = save(makeFoodPile(), dir, "ant_food_pile.png") && ok;
    ok = save(makeGrass(), dir, "grass1 - stylized.jpg") && ok;
    return ok ? 0 : 1;
}
