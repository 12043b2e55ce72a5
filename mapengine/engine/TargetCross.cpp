#include "mapengine/engine/TargetCross.h"

#include <algorithm>

namespace {

// Half the stroke's width (3 pixels), and the clear space kept around a name.
constexpr float kHalfStroke = 1.5f;
constexpr float kGap = 2;
// No arm starts farther out than this: past it the cross would mark nothing.
constexpr float kReach = 200;
constexpr std::array<std::array<float, 2>, 4> kDirections = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

struct Span {
    float lo, hi;
};

// A box's extent along an arm's direction and across it, from the centre.
void BoxSpans(float cx, float cy, float dx, float dy, const LabelBox& b, Span& along, Span& across)
{
    const Span x{b[0] - cx, b[2] - cx}, y{b[1] - cy, b[3] - cy};
    const auto flipped = [](Span s, float sign) { return sign > 0 ? s : Span{-s.hi, -s.lo}; };
    if (dx != 0) {
        along = flipped(x, dx);
        across = y;
    } else {
        along = flipped(y, dy);
        across = x;
    }
}

bool Meets(Span a, Span b)
{
    return a.lo < b.hi && b.lo < a.hi;
}

// The arm's start pushed past the boxes in its way, or a negative value when
// it passes the reach.
float ClearStart(float cx, float cy, float dx, float dy, float inner, float length,
                 const std::vector<const LabelBox*>& boxes, float reach)
{
    float from = inner;
    for (;;) {
        float next = from;
        for (const LabelBox* b : boxes) {
            Span along{}, across{};
            BoxSpans(cx, cy, dx, dy, *b, along, across);
            if (Meets(along, {from - kGap, from + length + kGap}) &&
                Meets(across, {-kHalfStroke - kGap, kHalfStroke + kGap}))
                next = std::max(next, along.hi + kGap);
        }
        if (next == from)
            return from;
        if (next > reach)
            return -1;
        from = next;
    }
}

std::array<CrossArm, 4> ArmsClearOf(float cx, float cy, float inner, float length,
                                    const std::vector<const LabelBox*>& boxes, float reach)
{
    std::array<CrossArm, 4> arms;
    for (size_t i = 0; i < arms.size(); ++i) {
        CrossArm& arm = arms[i];
        arm.dx = kDirections[i][0];
        arm.dy = kDirections[i][1];
        const float from = ClearStart(cx, cy, arm.dx, arm.dy, inner, length, boxes, reach);
        arm.drawn = from >= 0;
        arm.from = arm.drawn ? from : 0;
        arm.to = arm.drawn ? from + length : 0;
    }
    return arms;
}

} // namespace

std::array<CrossArm, 4> TargetCrossArms(float cx, float cy, float inner, float length,
                                        const std::vector<LabelBox>& names)
{
    std::vector<const LabelBox*> all;
    all.reserve(names.size());
    for (const LabelBox& b : names)
        all.push_back(&b);
    std::array<CrossArm, 4> arms = ArmsClearOf(cx, cy, inner, length, all, kReach);
    if (std::any_of(arms.begin(), arms.end(), [](const CrossArm& a) { return a.drawn; }))
        return arms;
    // Crowded all round: clear the names written over the place at least.
    std::vector<const LabelBox*> over;
    for (const LabelBox* b : all)
        if ((*b)[0] - kGap <= cx && cx <= (*b)[2] + kGap && (*b)[1] - kGap <= cy && cy <= (*b)[3] + kGap)
            over.push_back(b);
    return ArmsClearOf(cx, cy, inner, length, over, 1e9f);
}

bool ArmCrossesBox(float cx, float cy, const CrossArm& arm, const LabelBox& box)
{
    if (!arm.drawn)
        return false;
    Span along{}, across{};
    BoxSpans(cx, cy, arm.dx, arm.dy, box, along, across);
    return Meets(along, {arm.from, arm.to}) && Meets(across, {-kHalfStroke, kHalfStroke});
}
