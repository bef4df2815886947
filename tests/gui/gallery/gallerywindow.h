#pragma once
// A window with one grid of each kind the client's forms use, filled with sample data,
// under a page control whose counted captions show badges.
#include <QWidget>
#include <memory>

class TPageControl;

namespace gallery {

// The window owns everything it shows (datasets, image lists, grids).
std::unique_ptr<QWidget> BuildGallery(TPageControl** pages = nullptr);

}  // namespace gallery
