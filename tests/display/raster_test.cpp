// The rasteriser's rules that pictures depend on: quads tile without gaps or doubled edges,
// depth decides what is seen, colours blend "source over", and masks clip.
#include <gtest/gtest.h>

#include <array>

#include "engine/display/raster.h"
#include "tests/support/case_name.h"

namespace {

using engine::Color;
using engine::Framebuffer;
using engine::RasterState;
using engine::RasterVertex;

RasterVertex At(float x, float y, float depth = 0.0f) {
    RasterVertex v;
    v.position = {x, y};
    v.depth = depth;
    return v;
}

RasterState Blended(const Framebuffer& f) {
    RasterState s;
    s.clip = {0, 0, f.width(), f.height()};
    return s;
}

struct TileCase {
    const char* name;
    float x0, y0, cell;  // a 2 x 2 grid of quads from (x0, y0)
};

class QuadTiling : public ::testing::TestWithParam<TileCase> {};

// Half-transparent white over black: one coat reads 128, two coats 191. Every pixel centre
// inside the grid is covered exactly once, shared edges and quad diagonals included.
TEST_P(QuadTiling, EveryPixelCentreIsCoveredExactlyOnce) {
    const TileCase& c = GetParam();
    Framebuffer f(32, 32);
    f.Clear(Color::Black());
    const RasterState state = Blended(f);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const float x = c.x0 + i * c.cell, y = c.y0 + j * c.cell;
            std::array<RasterVertex, 4> q = {At(x, y), At(x + c.cell, y),
                                             At(x + c.cell, y + c.cell), At(x, y + c.cell)};
            for (auto& v : q)
                v.color = {1, 1, 1, 0.5f};
            engine::DrawQuad(f, q, state);
        }
    const float x1 = c.x0 + 2 * c.cell, y1 = c.y0 + 2 * c.cell;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside =
                x + 0.5f >= c.x0 && x + 0.5f < x1 && y + 0.5f >= c.y0 && y + 0.5f < y1;
            EXPECT_EQ(f.at(x, y).r, inside ? 128 : 0) << "pixel " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Grids, QuadTiling,
                         ::testing::Values(TileCase{"OnPixelEdges", 4, 4, 8},
                                           TileCase{"OnPixelCentres", 4.5f, 4.5f, 8},
                                           TileCase{"Fractional", 3.3f, 5.7f, 7.4f}),
                         [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST(Raster, TheNearerTriangleWinsWhicheverIsDrawnFirst) {
    for (bool near_first : {true, false}) {
        Framebuffer f(16, 16);
        RasterState state = Blended(f);
        state.depthTest = state.depthWrite = true;
        state.blend = false;
        auto triangle = [&](float depth, const Color& color) {
            RasterVertex a = At(0, 0, depth), b = At(16, 0, depth), c = At(0, 16, depth);
            a.color = b.color = c.color = color;
            engine::DrawTriangle(f, a, b, c, state);
        };
        if (near_first) {
            triangle(0.5f, {0, 0, 1, 1});
            triangle(0.1f, {1, 0, 0, 1});
        } else {
            triangle(0.1f, {1, 0, 0, 1});
            triangle(0.5f, {0, 0, 1, 1});
        }
        EXPECT_EQ(f.at(2, 2), (engine::PixelRGBA{0, 0, 255, 255})) << "near first " << near_first;
    }
}

TEST(Raster, ColoursAreInterpolatedAcrossTheTriangle) {
    Framebuffer f(64, 8);
    RasterState state = Blended(f);
    RasterVertex a = At(0, 0), b = At(64, 0), c = At(64, 8), d = At(0, 8);
    a.color = d.color = {1, 0, 0, 1};
    b.color = c.color = {0, 0, 1, 1};
    engine::DrawQuad(f, {a, b, c, d}, state);
    EXPECT_GT(f.at(2, 4).r, 240);
    EXPECT_GT(f.at(61, 4).b, 240);
    EXPECT_NEAR(f.at(32, 4).r, 127, 3);
    EXPECT_NEAR(f.at(32, 4).b, 127, 3);
}

TEST(Raster, ACoverageMaskBlendsAndIsClipped) {
    Framebuffer f(8, 8);
    f.Clear(Color::Black());
    const uint8_t mask[4] = {255, 0, 0, 128};  // 2 x 2, top row first
    // Half of it hangs off the left edge; only its right column lands.
    engine::BlendCoverage(f, -1, 6, 2, 2, mask, {1, 1, 1, 1}, {0, 0, 8, 8});
    EXPECT_EQ(f.at(0, 7).r, 0);    // top right of the mask: no coverage
    EXPECT_EQ(f.at(0, 6).r, 128);  // bottom right: half
    engine::BlendCoverage(f, 3, 3, 2, 2, mask, {1, 1, 1, 1}, {0, 0, 4, 8});
    EXPECT_EQ(f.at(3, 4).r, 255);  // inside the clip
    EXPECT_EQ(f.at(4, 3).r, 0);    // outside it
}

}  // namespace
