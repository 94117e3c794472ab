#pragma once

class QWidget;

// A borderless dialog draws its own edge, so that it stands out from the
// window it lies over.
void PaintBorder(QWidget& dialog);
