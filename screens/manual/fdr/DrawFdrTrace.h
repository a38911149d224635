#pragma once
// Draws one FDR trace (positions first..last of the values) into a rectangle with the current pen,
// values from min at the bottom to max at the top, rounded when the trace drawing setting asks for
// it. Shared by the FDR screens.

#include "platform/gui/DrawContext.h"

#include <cstddef>

void drawFdrTrace(plat::DrawContext& dc, const plat::Rect& rect, const double* values, std::size_t count,
                  double min, double max, int first, int last);
