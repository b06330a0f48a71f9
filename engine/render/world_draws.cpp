/*
 * Turns a scene into a back-to-front list of draw items in target pixels. collect_world_draws
 * walks the object tree with gather, which notes each drawable's sort keys and pose in an entry,
 * then sorts the entries and passes them to sprite_item or text_item. Those two reject what would
 * not show and fill in the rest, both taking their angle from plane_pose_of. Entries point at the
 * scene's own components, so the scene must not change during the call.
 */
#include "engine/render/world_draws.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"

namespace engine {
namespace {

constexpr float deg_per_rad = 180.f / 3.14159265358979323846f;

struct entry {
    float z;
    int order;
    std::uint64_t created;
    const world_drawable* what;
    vec3 position;
    quat rotation;
    vec3 scale;
};

// An inactive object returns before its children are visited, so its whole subtree is left out
// whatever the children's own state.
void gather(const scene_object& obj, std::vector<entry>& out) {
    if (!obj.active_self()) return;
    for (std::size_t i = 0; i < obj.component_count(); ++i) {
        auto* d = component_cast<const world_drawable>(&obj.component_at(i));
        if (!d || !d->visible || !d->enabled()) continue;
        if (!d->is_active_and_enabled()) continue;  // also skips components being destroyed
        const vec3 p = obj.position();
        out.push_back({p.z, d->order, d->creation_index(), d, p, obj.rotation(), obj.lossy_scale()});
    }
    for (std::size_t i = 0; i < obj.child_count(); ++i) gather(obj.child(i), out);
}

// The plane angle (degrees, counter-clockwise) of a rotation and whether it shows the back face.
struct plane_pose {
    float angle;
    bool mirrored;
};

// Follows the x axis into the xy plane and tells the back by where the z axis ends up. A half turn
// about y sends x to (-1, 0): atan2 gives 180, the mirrored case brings it to 0, and the image is
// drawn flipped but upright.
plane_pose plane_pose_of(const quat& q) {
    const vec3 x_axis = q.rotate({1, 0, 0});
    const bool mirrored = q.rotate({0, 0, 1}).z < 0;
    float a = std::atan2(x_axis.y, x_axis.x) * deg_per_rad;
    if (mirrored) a -= 180.f;  // the flipped image's +x already points the other way
    return {a, mirrored};
}

void clip_to(draw_item& it, const view_fit& fit) {
    it.clip = true;
    it.clip_x = fit.viewport_x;
    it.clip_y = fit.viewport_y;
    it.clip_w = fit.viewport_w;
    it.clip_h = fit.viewport_h;
}

bool sprite_item(const entry& e, const sprite_renderer& sr, const view_fit& fit, draw_item& it) {
    const sprite_asset* a = sr.sprite();
    if (!a || a->pixels.empty() || sr.color.a <= 0) return false;
    const plane_pose pose = plane_pose_of(e.rotation);
    const float sx = float(a->pixels.width) / a->pixels_per_unit * std::abs(e.scale.x);
    const float sy = float(a->pixels.height) / a->pixels_per_unit * std::abs(e.scale.y);
    if (sx <= 0 || sy <= 0) return false;
    // Each of the three causes flips the image once, so two of them cancel: a negative x scale
    // seen from behind comes out unmirrored.
    const bool mirror_x = (pose.mirrored != (e.scale.x < 0)) != sr.flip_x;
    const bool mirror_y = (e.scale.y < 0) != sr.flip_y;

    // The pivot sits on the object; find the image centre in the world.
    vec2 d{(0.5f - a->pivot.x) * sx, (0.5f - a->pivot.y) * sy};
    // Mirrored before the rotation below, while the offset still runs along the image's own axes.
    // With pivot.x 0 and sx 4 the centre lies 2 units along +x, or 2 along -x when mirrored.
    if (mirror_x) d.x = -d.x;
    if (mirror_y) d.y = -d.y;
    const float rad = pose.angle / deg_per_rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const vec2 centre = e.position.xy() + vec2{c * d.x - s * d.y, s * d.x + c * d.y};

    const vec2 px = fit.world_to_pixel(centre);
    const float w = sx * fit.scale, h = sy * fit.scale;
    // Half the diagonal bounds the image at any angle: 30 by 40 pixels reach 25 from the centre.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    // The view is centred in the target: a backdrop is culled against the whole target.
    const float bx = sr.beyond_view ? fit.viewport_x : 0, by = sr.beyond_view ? fit.viewport_y : 0;
    // With viewport_x 100 and viewport_w 600, an ordinary sprite must touch 100..700 across, one
    // with beyond_view 0..800.
    if (px.x + reach < fit.viewport_x - bx || px.x - reach > fit.viewport_x + fit.viewport_w + bx ||
        px.y + reach < fit.viewport_y - by || px.y - reach > fit.viewport_y + fit.viewport_h + by)
        return false;

    it.what = draw_item::kind::sprite;
    it.sprite = a;
    it.x = px.x;
    it.y = px.y;
    it.w = w;
    it.h = h;
    it.angle_deg = -pose.angle;
    it.flip_x = mirror_x;
    it.flip_y = mirror_y;
    it.tint = sr.color;
    return true;
}

bool text_item(const entry& e, const text_mesh& tm, const view_fit& fit, draw_item& it) {
    if (tm.text.empty() || tm.color.a <= 0) return false;
    const float px = tm.character_size * std::abs(e.scale.y) * fit.scale;
    // Also stops a zero y scale before the division by it below.
    if (px < 1) return false;
    const vec2 p = fit.world_to_pixel(e.position.xy());
    it.what = draw_item::kind::text;
    it.text = tm.text;
    it.font_px = px;
    // Text follows its object's height; a different width stretches it sideways.
    it.text_stretch = std::abs(e.scale.x) / std::abs(e.scale.y);
    it.align = tm.align;
    it.x = p.x;
    it.y = p.y;
    it.angle_deg = -plane_pose_of(e.rotation).angle;
    it.tint = tm.color;
    return true;
}

}  // namespace

world_draw_counts collect_world_draws(const scene& s, const view_fit& fit, draw_list& out) {
    // Keeps its capacity between calls on a thread, so later frames seldom allocate.
    thread_local std::vector<entry> entries;
    entries.clear();
    for (std::size_t i = 0; i < s.root_count(); ++i) gather(s.root(i), entries);
    // Far entries come first so that nearer ones paint over them. std::sort does not preserve the
    // order of equal elements, so the creation index settles ties the same way every frame.
    std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });

    world_draw_counts n;
    for (const entry& e : entries) {
        draw_item it;
        bool keep = false;
        if (auto* sr = component_cast<const sprite_renderer>(e.what)) {
            keep = sprite_item(e, *sr, fit, it);
            n.sprites += keep;
        } else if (auto* tm = component_cast<const text_mesh>(e.what)) {
            keep = text_item(e, *tm, fit, it);
            n.texts += keep;
        }
        // Rejected entries, and drawables of neither type, end here uncounted.
        if (!keep) continue;
        if (!e.what->beyond_view) clip_to(it, fit);
        out.items.push_back(std::move(it));
    }
    return n;
}

}  // namespace engine
