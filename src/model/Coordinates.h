/*
 * Holds two integers, zero by default, and hands them to a visitor under the keys "x" and "y".
 */
#pragma once
#include <cstdint>

#include "platform/storage/FieldVisitor.h"

// A serialisable pair of integers.
struct Coordinates {
    std::int32_t x = 0;
    std::int32_t y = 0;

    Coordinates() = default;
    Coordinates(int x, int y) : x(x), y(y) {}

    void Visit(engine::FieldVisitor& v) {
        v("x", x);
        v("y", y);
    }
};
