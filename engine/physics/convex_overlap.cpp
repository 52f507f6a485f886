#include "engine/physics/convex_overlap.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// The simplex of the iteration: up to four points of the Minkowski difference a - b. Each
// reduction keeps only the points that span the feature nearest to the origin.
struct Simplex {
  Vec3 p[4];
  int count = 0;

  void keep(std::initializer_list<int> which) {
    Vec3 kept[4];
    int n = 0;
    for (int i : which) kept[n++] = p[i];
    for (int i = 0; i < n; ++i) p[i] = kept[i];
    count = n;
  }
};

// Nearest point to the origin on segment p[i] p[j]; reduces to the feature that holds it.
Vec3 nearestOnSegment(Simplex& s, int i, int j) {
  Vec3 a = s.p[i], b = s.p[j];
  Vec3 ab = b - a;
  float lengthSq = dot(ab, ab);
  float t = lengthSq > 0 ? -dot(a, ab) / lengthSq : 0;
  if (t <= 0) {
    s.keep({i});
    return a;
  }
  if (t >= 1) {
    s.keep({j});
    return b;
  }
  s.keep({i, j});
  return a + ab * t;
}

// Nearest point to the origin on triangle p[i] p[j] p[k] (by its Voronoi regions);
// reduces the simplex to the feature that holds it.
Vec3 nearestOnTriangle(Simplex& s, int i, int j, int k) {
  const Vec3 a = s.p[i], b = s.p[j], c = s.p[k];
  const Vec3 ab = b - a, ac = c - a;
  const float d1 = -dot(ab, a), d2 = -dot(ac, a);
  if (d1 <= 0 && d2 <= 0) {
    s.keep({i});
    return a;
  }
  const float d3 = -dot(ab, b), d4 = -dot(ac, b);
  if (d3 >= 0 && d4 <= d3) {
    s.keep({j});
    return b;
  }
  const float vc = d1 * d4 - d3 * d2;
  // An edge whose ends coincide has both measures 0: its nearest point is its start (no 0/0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    float t = d1 - d3 > 0 ? d1 / (d1 - d3) : 0;
    s.keep({i, j});
    return a + ab * t;
  }
  const float d5 = -dot(ab, c), d6 = -dot(ac, c);
  if (d6 >= 0 && d5 <= d6) {
    s.keep({k});
    return c;
  }
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    float t = d2 - d6 > 0 ? d2 / (d2 - d6) : 0;
    s.keep({i, k});
    return a + ac * t;
  }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const float den = (d4 - d3) + (d5 - d6);
    float t = den > 0 ? (d4 - d3) / den : 0;
    s.keep({j, k});
    return b + (c - b) * t;
  }
  const float sum = va + vb + vc;
  if (!(std::fabs(sum) > 0)) {
    // A flat triangle (three points on a line): the nearest of its edges will do.
    Simplex s1 = s, s2 = s;
    Vec3 e1 = nearestOnSegment(s, i, j);
    Vec3 e2 = nearestOnSegment(s1, j, k);
    Vec3 e3 = nearestOnSegment(s2, i, k);
    Vec3 best = e1;
    if (dot(e2, e2) < dot(best, best)) { best = e2; s = s1; }
    if (dot(e3, e3) < dot(best, best)) { best = e3; s = s2; }
    return best;
  }
  const float v = vb / sum, w = vc / sum;
  s.keep({i, j, k});
  return a + ab * v + ac * w;
}

// Nearest point to the origin on the tetrahedron; returns false when the origin lies inside
// it (the shapes overlap).
bool nearestOnTetrahedron(Simplex& s, Vec3& nearest) {
  const Vec3 a = s.p[0], b = s.p[1], c = s.p[2], d = s.p[3];
  struct Face { int i, j, k, opposite; };
  const Face faces[4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
  const float volume = dot(cross(b - a, c - a), d - a);
  const float scale = std::max({dot(b - a, b - a), dot(c - a, c - a), dot(d - a, d - a)});
  const bool flat = std::fabs(volume) <= 1e-9f * scale * std::sqrt(scale);
  bool found = false;
  float bestSq = 0;
  Simplex best;
  for (const Face& f : faces) {
    const Vec3 pi = s.p[f.i], pj = s.p[f.j], pk = s.p[f.k], po = s.p[f.opposite];
    const Vec3 n = cross(pj - pi, pk - pi);
    // The origin is beyond this face when it lies on the other side from the fourth point.
    const bool beyond = flat || dot(-pi, n) * dot(po - pi, n) < 0;
    if (!beyond) continue;
    Simplex trial = s;
    Vec3 q = nearestOnTriangle(trial, f.i, f.j, f.k);
    float qSq = dot(q, q);
    if (!found || qSq < bestSq) {
      found = true;
      bestSq = qSq;
      best = trial;
      nearest = q;
    }
  }
  if (!found) return false;
  s = best;
  return true;
}

// Support of the Minkowski difference (a swept back along -sweep) - b in direction d.
Vec3 differenceSupport(const WorldShape& a, Vec3 sweep, const WorldShape& b, Vec3 d) {
  Vec3 pa = a.coreSupport(d);
  if (dot(d, sweep) < 0) pa -= sweep;
  return pa - b.coreSupport(-d);
}

}  // namespace

bool convexOverlap(const WorldShape& aIn, Vec3 sweep, const WorldShape& bIn) {
  // Work around b's centre so that far along the track the small differences keep their
  // digits.
  WorldShape a = aIn, b = bIn;
  const Vec3 origin = b.centre;
  a.centre -= origin;
  b.centre = {};

  const float margin = a.radius + b.radius;
  const float marginSq = margin * margin;
  const float size = std::max({a.half.x, a.half.y, a.half.z, b.half.x, b.half.y, b.half.z, margin,
                               sweep.length(), 1e-3f});
  const float tolerance = 1e-5f * size;

  Simplex simplex;
  Vec3 v = a.centre - b.centre;  // a point of the difference: both centres lie in their cores
  if (dot(v, v) <= 0) return true;
  constexpr int MaxIterations = 40;
  for (int iteration = 0; iteration < MaxIterations; ++iteration) {
    const float vv = dot(v, v);
    // |v| bounds the core distance from above.
    if (vv <= marginSq + tolerance * tolerance || vv <= tolerance * tolerance) return true;
    const Vec3 w = differenceSupport(a, sweep, b, -v);
    const float vw = dot(v, w);
    // No point of the difference is nearer than vw / |v|: a separating plane past the radii.
    if (vw > 0 && vw * vw > (margin + tolerance) * (margin + tolerance) * vv) return false;
    // No progress: |v| is the core distance, and it exceeds the radii.
    if (vv - vw <= tolerance * std::sqrt(vv)) return false;
    simplex.p[simplex.count++] = w;
    switch (simplex.count) {
      case 1: v = simplex.p[0]; break;
      case 2: v = nearestOnSegment(simplex, 0, 1); break;
      case 3: v = nearestOnTriangle(simplex, 0, 1, 2); break;
      default:
        if (!nearestOnTetrahedron(simplex, v)) return true;
        break;
    }
  }
  return dot(v, v) <= marginSq + tolerance * tolerance;
}

}  // namespace sr
