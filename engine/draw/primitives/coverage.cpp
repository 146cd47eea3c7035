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
bool maskOnly = false;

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

struct Spot {
  double x = 0, y = 0;
  bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};

// Pixel centres sit at half coordinates.
Spot Centre(const Point& p) { return {p.x + 0.5, p.y + 0.5}; }

bool AllNear(const Point* points, int count) {
  for (int i = 0; i < count; ++i)
    if (std::fabs(double(points[i].x)) > kFar || std::fabs(double(points[i].y)) > kFar)
      return false;
  return true;
}

// The part of the segment a-b inside [lo, hi] on both axes (Liang-Barsky); false when none.
// The part keeps the segment's own direction, so what shows of a far line is where it truly runs.
bool ClipSegment(Spot* a, Spot* b, double lo, double hi) {
  double t0 = 0, t1 = 1;
  const double dx = b->x - a->x, dy = b->y - a->y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x - lo, hi - a->x, a->y - lo, hi - a->y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  const Spot from = *a;
  if (t1 < 1) *b = {from.x + t1 * dx, from.y + t1 * dy};
  if (t0 > 0) *a = {from.x + t0 * dx, from.y + t0 * dy};
  return true;
}

// The polygon cut to [lo, hi] on both axes, one side at a time (Sutherland-Hodgman). Inside
// the box every point keeps its winding number, so the even-odd inside is the polygon's own.
std::vector<Spot> ClipPolygon(std::vector<Spot> poly, double lo, double hi) {
  for (int side = 0; side < 4 && !poly.empty(); ++side) {
    const auto inside = [&](const Spot& p) {
      switch (side) {
        case 0:
          return p.x >= lo;
        case 1:
          return p.x <= hi;
        case 2:
          return p.y >= lo;
        default:
          return p.y <= hi;
      }
    };
    const auto cross = [&](const Spot& a, const Spot& b) {
      const double edge = side == 0 || side == 2 ? lo : hi;
      const double t = side < 2 ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
      return side < 2 ? Spot{edge, a.y + t * (b.y - a.y)} : Spot{a.x + t * (b.x - a.x), edge};
    };
    std::vector<Spot> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Spot& a = poly[i];
      const Spot& b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly.swap(out);
  }
  return poly;
}

// The pieces of a polyline inside the far box, as cairo subpaths: pieces that meet at a point
// inside the box continue one path, so joins stay joins.
void ClippedPath(const std::vector<Spot>& line) {
  bool open = false;
  Spot last;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Spot a = line[i], b = line[i + 1];
    if (!ClipSegment(&a, &b, -kFar, kFar)) {
      open = false;
      continue;
    }
    if (!open || !(a == last)) cairo_move_to(canvas.cr, a.x, a.y);
    cairo_line_to(canvas.cr, b.x, b.y);
    open = true;
    last = b;
  }
}

// A cubic as straight pieces near the canvas: halves whose control points all lie beyond the
// canvas grown by margin cannot reach it and are left out (a gap in the line), the others are
// halved until they are flat within a tenth of a pixel.
void FlattenNear(const Spot c[4], double margin, int depth, std::vector<std::vector<Spot>>* out) {
  const double lo[2] = {-margin, -margin};
  const double hi[2] = {canvas.width + margin, canvas.height + margin};
  for (int axis = 0; axis < 2; ++axis) {
    bool below = true, above = true;
    for (int i = 0; i < 4; ++i) {
      const double v = axis == 0 ? c[i].x : c[i].y;
      below = below && v < lo[axis];
      above = above && v > hi[axis];
    }
    if (below || above) {
      if (!out->empty() && !out->back().empty()) out->emplace_back();
      return;
    }
  }
  // Distance of the inner control points from the chord.
  const double dx = c[3].x - c[0].x, dy = c[3].y - c[0].y, len = std::hypot(dx, dy);
  double off = 0;
  for (int i : {1, 2}) {
    const double ex = c[i].x - c[0].x, ey = c[i].y - c[0].y;
    off = std::max(off, len > 0 ? std::fabs(ex * dy - ey * dx) / len : std::hypot(ex, ey));
  }
  if (off <= 0.1 || depth >= 64) {
    if (out->empty()) out->emplace_back();
    std::vector<Spot>& piece = out->back();
    if (piece.empty()) piece.push_back(c[0]);
    piece.push_back(c[3]);
    return;
  }
  const auto mid = [](const Spot& a, const Spot& b) {
    return Spot{(a.x + b.x) / 2, (a.y + b.y) / 2};
  };
  const Spot ab = mid(c[0], c[1]), bc = mid(c[1], c[2]), cd = mid(c[2], c[3]);
  const Spot abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
  const Spot first[4] = {c[0], ab, abc, m}, second[4] = {m, bcd, cd, c[3]};
  FlattenNear(first, margin, depth + 1, out);
  FlattenNear(second, margin, depth + 1, out);
}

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
  if (AllNear(points, count)) {
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) LineTo(points[i]);
    if (closed) cairo_close_path(canvas.cr);
  } else {
    // Round joins and ends make the pen's trace the union of its segments' traces, so the
    // segments are cut to the far box one by one.
    std::vector<Spot> line;
    for (int i = 0; i < count; ++i) line.push_back(Centre(points[i]));
    if (closed && count > 1) line.push_back(line.front());
    if (count == 1) line.push_back(line.front());
    ClippedPath(line);
  }
  cairo_stroke(canvas.cr);
  Finish();
  return c;
}

bool StrokeSegment(int width, int height, const Point& a, const Point& b, int penWidth,
                   std::vector<Span>* spans) {
  spans->clear();
  if (maskOnly || penWidth < 2 || penWidth > kTracedPenLimit) return false;
  // The ends as StrokePolyline gives them to cairo.
  const Point ends[2] = {a, b};
  FixedPoint from, to;
  if (AllNear(ends, 2)) {
    from = {FixedFromDouble(Far(a.x) + 0.5), FixedFromDouble(Far(a.y) + 0.5)};
    to = {FixedFromDouble(Far(b.x) + 0.5), FixedFromDouble(Far(b.y) + 0.5)};
  } else {
    Spot p = Centre(a), q = Centre(b);
    if (!ClipSegment(&p, &q, -kFar, kFar)) return true;
    from = {FixedFromDouble(p.x), FixedFromDouble(p.y)};
    to = {FixedFromDouble(q.x), FixedFromDouble(q.y)};
  }
  TraceRoundPen(width, height, from, to, penWidth, spans);
  return true;
}

void ForceMaskStrokes(bool on) { maskOnly = on; }

Coverage FillPolygon(int width, int height, const Point* points, int count) {
  if (count < 3 || !Ready(width, height)) return {};
  Coverage c = Begin(points, count, 1);
  if (c.Empty()) return c;
  cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (AllNear(points, count)) {
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) LineTo(points[i]);
  } else {
    std::vector<Spot> poly;
    for (int i = 0; i < count; ++i) poly.push_back(Centre(points[i]));
    poly = ClipPolygon(std::move(poly), -kFar, kFar);
    for (size_t i = 0; i < poly.size(); ++i)
      (i == 0 ? cairo_move_to : cairo_line_to)(canvas.cr, poly[i].x, poly[i].y);
  }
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
  if (AllNear(points, count)) {
    CurvePath(points, count);
  } else {
    // Far control points: the curve is flattened here, in double, only where it can show.
    std::vector<std::vector<Spot>> pieces;
    for (int i = 0; i + 3 < count; i += 3) {
      const Spot cubic[4] = {Centre(points[i]), Centre(points[i + 1]), Centre(points[i + 2]),
                             Centre(points[i + 3])};
      FlattenNear(cubic, penWidth / 2.0 + 2, 0, &pieces);
    }
    for (const std::vector<Spot>& piece : pieces) ClippedPath(piece);
  }
  cairo_stroke(canvas.cr);
  Finish();
  return c;
}

const std::vector<std::vector<Point>>& FlattenBezier(int width, int height, const Point* points,
                                                     int count) {
  static std::vector<std::vector<Point>> pieces;
  pieces.clear();
  if (count < 4 || !Ready(width, height)) return pieces;
  const auto add = [](std::vector<Point>* piece, double x, double y) {
    const Point p{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
    if (piece->empty() || piece->back().x != p.x || piece->back().y != p.y) piece->push_back(p);
  };
  if (!AllNear(points, count)) {
    // Far control points: flattened here, where the curve can show, each piece cut to the far
    // box along its own direction.
    std::vector<std::vector<Spot>> near;
    for (int i = 0; i + 3 < count; i += 3) {
      const Spot cubic[4] = {Centre(points[i]), Centre(points[i + 1]), Centre(points[i + 2]),
                             Centre(points[i + 3])};
      FlattenNear(cubic, 2, 0, &near);
    }
    for (const std::vector<Spot>& line : near) {
      bool open = false;  // the last piece ends where this segment starts
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        Spot a = line[i], b = line[i + 1];
        if (!ClipSegment(&a, &b, -kFar, kFar)) {
          open = false;
          continue;
        }
        if (!open || !(a == line[i])) pieces.emplace_back();
        add(&pieces.back(), a.x, a.y);
        add(&pieces.back(), b.x, b.y);
        open = b == line[i + 1];
      }
    }
    return pieces;
  }
  cairo_t* cr = canvas.cr;
  cairo_new_path(cr);
  CurvePath(points, count);
  cairo_path_t* path = cairo_copy_path_flat(cr);
  cairo_new_path(cr);
  pieces.emplace_back();
  if (path->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& d = path->data[i];
      if (d.header.type != CAIRO_PATH_MOVE_TO && d.header.type != CAIRO_PATH_LINE_TO) continue;
      add(&pieces.back(), path->data[i + 1].point.x, path->data[i + 1].point.y);
    }
  }
  cairo_path_destroy(path);
  return pieces;
}

}  // namespace vuDraw
