// Coverage masks rendered by cairo without antialiasing: one A8 image the size of the target,
// kept between calls, of which each shape clears and renders only its own bounding box.
#include "draw/primitives/coverage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vuDraw {
namespace {

// cairo keeps coordinates in 24.8 fixed point; points beyond this are pulled in so they stay
// representable (only shapes reaching millions of pixels off the screen change).
constexpr double kFar = 4.0e6;

struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
};

Canvas canvas;

bool Ready(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (canvas.surface != nullptr && canvas.width == width && canvas.height == height) return true;
  if (canvas.cr != nullptr) cairo_destroy(canvas.cr);
  if (canvas.surface != nullptr) cairo_surface_destroy(canvas.surface);
  canvas = Canvas{};
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  canvas.surface = s;
  canvas.cr = cairo_create(s);
  canvas.width = width;
  canvas.height = height;
  cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_NONE);
  return true;
}

double Far(double v) { return std::clamp(v, -kFar, kFar); }

// The box (the points' extent grown by margin, cut to the canvas), with cairo readied to render
// inside it only.
Coverage Begin(const Point* points, int count, double margin) {
  Coverage c;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, double(points[i].x));
    maxX = std::max(maxX, double(points[i].x));
    minY = std::min(minY, double(points[i].y));
    maxY = std::max(maxY, double(points[i].y));
  }
  c.left = static_cast<int>(std::max(0.0, std::floor(minX - margin)));
  c.top = static_cast<int>(std::max(0.0, std::floor(minY - margin)));
  c.right = static_cast<int>(std::min(double(canvas.width), std::ceil(maxX + margin) + 1));
  c.bottom = static_cast<int>(std::min(double(canvas.height), std::ceil(maxY + margin) + 1));
  if (c.Empty()) return c;
  // The mask is all clear here: whoever used the last shape cleared what it read.
  c.stride = cairo_image_surface_get_stride(canvas.surface);
  c.mask = cairo_image_surface_get_data(canvas.surface);
  cairo_surface_mark_dirty_rectangle(canvas.surface, c.left, c.top, c.right - c.left,
                                     c.bottom - c.top);
  cairo_t* cr = canvas.cr;
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  return c;
}

void Finish() { cairo_surface_flush(canvas.surface); }

// Pixel centres sit at half coordinates.
void MoveTo(const Point& p) { cairo_move_to(canvas.cr, Far(p.x) + 0.5, Far(p.y) + 0.5); }
void LineTo(const Point& p) { cairo_line_to(canvas.cr, Far(p.x) + 0.5, Far(p.y) + 0.5); }

void SetPen(int penWidth) {
  cairo_set_line_width(canvas.cr, penWidth);
  cairo_set_line_cap(canvas.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(canvas.cr, CAIRO_LINE_JOIN_ROUND);
}

void CurvePath(const Point* p, int count) {
  MoveTo(p[0]);
  for (int i = 1; i + 2 < count; i += 3)
    cairo_curve_to(canvas.cr, Far(p[i].x) + 0.5, Far(p[i].y) + 0.5, Far(p[i + 1].x) + 0.5,
                   Far(p[i + 1].y) + 0.5, Far(p[i + 2].x) + 0.5, Far(p[i + 2].y) + 0.5);
}

}  // namespace

Coverage StrokePolyline(int width, int height, const Point* points, int count, bool closed,
                        int penWidth) {
  if (count < 1 || !Ready(width, height)) return {};
  Coverage c = Begin(points, count, penWidth / 2.0 + 1);
  if (c.Empty()) return c;
  SetPen(penWidth);
  MoveTo(points[0]);
  for (int i = 1; i < count; ++i) LineTo(points[i]);
  if (closed) cairo_close_path(canvas.cr);
  cairo_stroke(canvas.cr);
  Finish();
  return c;
}

Coverage FillPolygon(int width, int height, const Point* points, int count) {
  if (count < 3 || !Ready(width, height)) return {};
  Coverage c = Begin(points, count, 1);
  if (c.Empty()) return c;
  cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_EVEN_ODD);
  MoveTo(points[0]);
  for (int i = 1; i < count; ++i) LineTo(points[i]);
  cairo_close_path(canvas.cr);
  cairo_fill(canvas.cr);
  Finish();
  return c;
}

Coverage StrokeBezier(int width, int height, const Point* points, int count, int penWidth) {
  if (count < 4 || !Ready(width, height)) return {};
  // A cubic stays inside the hull of its control points.
  Coverage c = Begin(points, count, penWidth / 2.0 + 1);
  if (c.Empty()) return c;
  SetPen(penWidth);
  CurvePath(points, count);
  cairo_stroke(canvas.cr);
  Finish();
  return c;
}

const std::vector<Point>& FlattenBezier(int width, int height, const Point* points, int count) {
  static std::vector<Point> flat;
  flat.clear();
  if (count < 4 || !Ready(width, height)) return flat;
  cairo_t* cr = canvas.cr;
  cairo_new_path(cr);
  CurvePath(points, count);
  cairo_path_t* path = cairo_copy_path_flat(cr);
  cairo_new_path(cr);
  if (path->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& d = path->data[i];
      if (d.header.type != CAIRO_PATH_MOVE_TO && d.header.type != CAIRO_PATH_LINE_TO) continue;
      const Point p{static_cast<int>(std::floor(path->data[i + 1].point.x)),
                    static_cast<int>(std::floor(path->data[i + 1].point.y))};
      if (flat.empty() || flat.back().x != p.x || flat.back().y != p.y) flat.push_back(p);
    }
  }
  cairo_path_destroy(path);
  return flat;
}

}  // namespace vuDraw
