#pragma once
// The regular grid of cells of a map block, and the window of cells that the
// current view needs, with the previous window and their overlap so that the
// block can load the cells that came into view and unload those that left it.
//
// Cells are numbered row by row from the south-west corner:
// index = column + row * cols, column 0 at xmin, row 0 at ymin.

// An inclusive range of cells. The counts come from the unclipped range when
// the range is not valid.
struct GridRange {
    bool valid = false;
    int firstCol = 0;
    int lastCol = 0;
    int firstRow = 0;
    int lastRow = 0;
    int cols = 0;
    int rows = 0;

    bool Holds(int col, int row) const
    {
        return valid && col >= firstCol && col <= lastCol && row >= firstRow && row <= lastRow;
    }
};

class CGridIndex {
public:
    // Clears, then stores the layout; the grid stays not valid when cols or rows
    // is not positive or a cell size is not a positive finite number.
    void Set(int cols, int rows, double xmin, double ymin, double xmax, double ymax);
    void Clear();
    void ResetWindows();

    // Takes the view rectangle as the current window; false only when the grid
    // is not valid.
    bool SetWindow(double x0, double y0, double x1, double y1);
    bool InWindow(int col, int row) const { return m_window.Holds(col, row); }
    bool InPreviousWindow(int col, int row) const { return m_previous.Holds(col, row); }

    bool CellAt(double x, double y, int& index) const;

    bool North(int& out, int index) const { return Step(out, index, 0, 1); }
    bool NorthEast(int& out, int index) const { return Step(out, index, 1, 1); }
    bool East(int& out, int index) const { return Step(out, index, 1, 0); }
    bool SouthEast(int& out, int index) const { return Step(out, index, 1, -1); }
    bool South(int& out, int index) const { return Step(out, index, 0, -1); }
    bool SouthWest(int& out, int index) const { return Step(out, index, -1, -1); }
    bool West(int& out, int index) const { return Step(out, index, -1, 0); }
    bool NorthWest(int& out, int index) const { return Step(out, index, -1, 1); }

    bool CellBounds(int index, double& x0, double& y0, double& x1, double& y1) const;
    double CellWidth() const { return m_cellWidth; }
    double CellHeight() const { return m_cellHeight; }

    bool IsValid() const { return m_valid; }
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    int CellCount() const { return m_count; }
    double XMin() const { return m_xmin; }
    double YMin() const { return m_ymin; }
    double XMax() const { return m_xmax; }
    double YMax() const { return m_ymax; }

    const GridRange& Window() const { return m_window; }
    const GridRange& PreviousWindow() const { return m_previous; }
    const GridRange& Overlap() const { return m_overlap; }

private:
    // The neighbour one column dx and one row dy away, refused across the grid's edges.
    bool Step(int& out, int index, int dx, int dy) const;

    bool m_valid = false;
    int m_count = 0;
    int m_cols = 0;
    int m_rows = 0;
    double m_xmin = 0;
    double m_xmax = 0;
    double m_ymin = 0;
    double m_ymax = 0;
    double m_cellWidth = 0;
    double m_cellHeight = 0;
    GridRange m_window;
    GridRange m_previous;
    GridRange m_overlap;
};
