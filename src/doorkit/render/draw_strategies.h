#pragma once
// The ways the renderer draws a wanted screen with a Painter, private to the renderer: row by
// row (each row's differences, or its tail erased first), in layers of the commonest colours,
// and after moving a band of rows with a scrolling region. Each returns the Painter as its
// bytes leave it; the caller keeps the cheapest.
#include "doorkit/render/band_shift.h"
#include "doorkit/render/painter.h"
#include "doorkit/screen/screen.h"

namespace doorkit::render_detail {

// The cheapest of drawing row by row and drawing in layers of the commonest colours. Layers
// are only tried where the colour changes of the drawing row by row are worth saving.
Painter DrawCheapest(const Painter& painter, const Screen& wanted, int firstRow, int lastRow);

// Draws after moving the band with a scrolling region, the freed rows blank in the colour of
// the first of them where that erases cleanly.
// `moved` receives the screen the shift leaves, which the drawing starts from.
Painter DrawAfterShift(Painter painter, const Screen& wanted, int firstRow, int lastRow, const BandShift& band,
                       Screen& moved);

}  // namespace doorkit::render_detail
