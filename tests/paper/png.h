// A PNG file decoded with cairo, for looking at its pixels.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace vonk::test {

// The PNG decoded again, pixel by pixel.
class Png {
 public:
  // The bytes are copied into png_ and offset_ starts at 0 before the body runs, because cairo
  // calls read with this object while the surface is being created.
  explicit Png(const std::string& png) : png_(png) {
    surface_ = cairo_image_surface_create_from_png_stream(&Png::read, this);
  }
  ~Png() { cairo_surface_destroy(surface_); }
  // The destructor destroys surface_, so a copy would destroy the same surface twice.
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  std::uint32_t at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::uint32_t px;
    // Rows are a stride apart, which may be more than width * 4 bytes.
    std::memcpy(&px, data + y * cairo_image_surface_get_stride(surface_) + x * 4, 4);
    // Dropping the top byte leaves 0xRRGGBB, so a pixel compares directly with a plain colour
    // constant.
    return px & 0xFFFFFF;
  }

 private:
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Png*>(closure);
    if (self->offset_ + length > self->png_.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->png_.data() + self->offset_, length);
    self->offset_ += length;
    return CAIRO_STATUS_SUCCESS;
  }
  std::string png_;
  std::size_t offset_ = 0;
  cairo_surface_t* surface_;
};

}  // namespace vonk::test
