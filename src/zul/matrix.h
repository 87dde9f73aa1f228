// A rectangular matrix of cells stored row by row: cell (x, y) is element y * width + x.
#ifndef ZUL_MATRIX_H
#define ZUL_MATRIX_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "zul/point.h"

namespace zul {

template <class T>
class Matrix {
public:
    Matrix() = default;
    // Holds width * height default cells; with a zero width or height it stays empty and
    // is not valid.
    Matrix(std::uint32_t width, std::uint32_t height) {
        if (width == 0 || height == 0)
            return;
        width_ = width;
        height_ = height;
        size_ = static_cast<std::size_t>(width) * height;
        cells_.resize(size_);
        valid_ = true;
    }
    virtual ~Matrix() = default;

    bool isValid() const { return valid_; }
    std::uint32_t getWidth() const { return width_; }
    std::uint32_t getHeight() const { return height_; }
    std::size_t getSize() const { return size_; }

    // True when the point, its coordinates taken as unsigned numbers, lies in the matrix.
    bool contains(const Point& p) const {
        return static_cast<std::uint32_t>(p.x) < width_ && static_cast<std::uint32_t>(p.y) < height_;
    }

    // Element i in row order; std::out_of_range beyond the last one.
    T& at(std::size_t i) { return cells_.at(i); }
    const T& at(std::size_t i) const { return cells_.at(i); }

    // Cell (x, y); std::out_of_range when x or y lies outside the matrix (a column beyond the
    // width is not taken as a cell of the next row).
    T& at(std::uint32_t x, std::uint32_t y) { return cells_.at(indexOf(x, y)); }
    const T& at(std::uint32_t x, std::uint32_t y) const { return cells_.at(indexOf(x, y)); }
    T& at(const Point& p) { return at(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y)); }
    const T& at(const Point& p) const {
        return at(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
    }

    std::vector<T>& cells() { return cells_; }
    const std::vector<T>& cells() const { return cells_; }

private:
    std::size_t indexOf(std::uint32_t x, std::uint32_t y) const {
        if (x >= width_ || y >= height_)
            throw std::out_of_range("zul::Matrix: cell outside the matrix");
        return static_cast<std::size_t>(y) * width_ + x;
    }

    std::vector<T> cells_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::size_t size_ = 0;
    bool valid_ = false;
};

}  // namespace zul

#endif
