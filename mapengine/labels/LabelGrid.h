#pragma once
// The window boxes the kept labels cover, in a grid of square cells, so that
// a candidate is tested against the few boxes near it rather than all of
// them: a street name alone covers a box per character.
#include <array>
#include <cstddef>
#include <vector>

using LabelBox = std::array<float, 4>; // xmin, ymin, xmax, ymax

class CLabelGrid {
public:
    // The grid over the area (window pixels); boxes beyond it are filed in
    // its border cells, so they are still found.
    void Reset(float x0, float y0, float x1, float y1, float cellSize);
    // beside: the room the box asks for on its left and right from a box
    // beside it on one line (a blank of its text), when more than the gap.
    void Add(const LabelBox& box, float beside = 0);
    // Whether a kept box comes within gap pixels of this one, borders
    // included; side by side (their heights overlap), within the larger of
    // the gap and the two boxes' beside rooms.
    bool Meets(const LabelBox& box, float gap, float beside = 0) const;
    std::size_t Count() const { return m_boxes.size(); }

private:
    struct Kept {
        LabelBox box;
        float beside;
    };
    int Column(float x) const;
    int Row(float y) const;

    float m_x0 = 0, m_y0 = 0, m_cell = 1;
    int m_cols = 0, m_rows = 0;
    float m_widestBeside = 0;
    std::vector<Kept> m_boxes;
    std::vector<std::vector<int>> m_cells; // box indexes, row by row
};
