/*
 * Reads animation clips from JSON and plays them on a GameObject and its children. Play picks a
 * clip, Update moves its time on, and Apply samples each track at that time and writes the value
 * to the object the track names. The reader checks what the sampler relies on, namely that a track
 * has at least one key and that key times do not go back. The playing clip and the target cache
 * are kept by the clip's address, so a clip must stay in place while it plays.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

struct PropertyName {
    const char* name;
    AnimatedProperty what;
};
// Maps the names in the data to the values Apply switches on. A new property needs an entry here,
// a case in Apply and a mention in the reader's error text.
const PropertyName kProperties[] = {{"scale", AnimatedProperty::Scale},
                                    {"alpha", AnimatedProperty::Alpha},
                                    {"position", AnimatedProperty::Position},
                                    {"anchoredPosition", AnimatedProperty::AnchoredPosition},
                                    {"active", AnimatedProperty::Active}};

// Whether `target` is still what `path` names below `root`: alive, staying, and each of its
// names up to `root` the path's, last first (the lookup by path, walked backwards).
bool StillAt(const GameObject& target, const GameObject& root, std::string_view path) {
    const GameObject* at = &target;
    while (!path.empty()) {
        // Null means the parents ran out before the path did, so the object has been moved higher
        // up or out of the tree.
        if (!at || at->IsBeingRemoved()) return false;
        const size_t slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->name() != part) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        at = at->parent();
    }
    return at == &root;
}

// Linear between the keys around t; before the first key the first, after the last the last.
AnimationKey SampleTrack(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    // These two returns need a non-empty track. They also leave t strictly inside the keys, so the
    // search below finds a key that has another one before it.
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // Finds the first key later than t. Of two keys with the same time the second is therefore the
    // start from that time on, which allows a sudden jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationKey& k) { return time < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1;
    // Takes the count of the earlier key along, which tells Apply which axes to write. With keys
    // of value 0 at time 0 and 10 at time 2, t = 0.5 gives u = 0.25 and the value 2.5.
    AnimationKey out = a;
    out.value = a.value + (b.value - a.value) * u;
    return out;
}

float ClipEnd(const AnimationClip& clip) {
    // A given length wins even over later keys: length 1 with keys up to 2 ends at 1. Otherwise
    // the latest last key decides, and a clip without keys ends at 0.
    if (clip.length > 0) return clip.length;
    float end = 0;
    for (const auto& tr : clip.tracks)
        if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
    return end;
}

}  // namespace

void ReadField(const Json& j, AnimationClip& out, const FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a clip {\"name\", \"length\", \"tracks\"}");
    // Starts from the defaults, so keys absent from the JSON do not keep values from an earlier
    // read.
    out = AnimationClip{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        FieldReader kr = r.Child(k);
        if (k == "name") {
            ReadField(it.value(), out.name, kr);
        } else if (k == "length") {
            ReadField(it.value(), out.length, kr);
        } else if (k == "loop") {
            ReadField(it.value(), out.loop, kr);
        } else if (k == "tracks") {
            if (!it->is_array()) kr.Fail("expected a list of tracks");
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& tj = (*it)[i];
                FieldReader tr = kr.Index(i);
                if (!tj.is_object()) tr.Fail("expected a track {\"target\", \"property\", \"keys\"}");
                AnimationTrack track;
                // The keys wait until this loop is done, because their default values depend on
                // the property and the members can come in any order.
                for (auto t = tj.begin(); t != tj.end(); ++t) {
                    if (t.key() == "target")
                        ReadField(t.value(), track.target, tr.Child("target"));
                    else if (t.key() == "property")
                        ReadField(t.value(), track.property, tr.Child("property"));
                    else if (t.key() != "keys")
                        tr.Child(t.key()).Fail("unknown key '" + t.key() + "'");
                }
                const auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                                [&](const PropertyName& p) { return track.property == p.name; });
                if (known == std::end(kProperties))
                    tr.Child("property").Fail("unknown property '" + track.property +
                                              "' (scale, alpha, position, anchoredPosition, active)");
                track.what = known->what;
                const Json* keys = tj.contains("keys") ? &tj["keys"] : nullptr;
                // The code below counts on Fail not returning, as keys may be null here. An empty
                // list is refused because SampleTrack reads the first and last key unchecked.
                if (!keys || !keys->is_array() || keys->empty()) tr.Child("keys").Fail("a track needs keys");
                for (size_t n = 0; n < keys->size(); ++n) {
                    const Json& kj = (*keys)[n];
                    FieldReader nr = tr.Child("keys").Index(n);
                    if (!kj.is_array() || kj.size() < 2 || kj.size() > 4)
                        nr.Fail("expected [time, value] up to [time, x, y, z]");
                    for (const Json& v : kj)
                        if (!v.is_number()) nr.Fail("expected numbers");
                    AnimationKey key;
                    key.time = kj[0].get<float>();
                    // The number of values given, 1 to 3. Apply leaves the axes of a position that
                    // are not given as they are.
                    key.count = int(kj.size()) - 1;
                    // For scale, [0, 2] becomes 2, 2, 1 and [0, 2, 3] becomes 2, 3, 1. For the
                    // other properties the values left out become 0.
                    float x = kj[1].get<float>();
                    // One value for a scale scales both ways.
                    float y = kj.size() > 2 ? kj[2].get<float>() : (track.property == "scale" ? x : 0.0f);
                    float z = kj.size() > 3 ? kj[3].get<float>() : (track.property == "scale" ? 1.0f : 0.0f);
                    key.value = {x, y, z};
                    // Equal times pass; the binary search in SampleTrack needs the order.
                    if (!track.keys.empty() && key.time < track.keys.back().time) nr.Fail("key times must not go back");
                    track.keys.push_back(key);
                }
                out.tracks.push_back(std::move(track));
            }
        } else {
            kr.Fail("unknown key '" + k + "'");
        }
    }
    if (out.name.empty()) r.Fail("a clip needs a \"name\"");
}

// An empty name means the first clip. An unknown name is logged and leaves a clip that is already
// playing untouched.
void Animation::Play(const std::string& name) {
    const AnimationClip* clip = nullptr;
    if (name.empty()) {
        if (!clips.empty()) clip = &clips.front();
    } else {
        // The search runs to the end, so the last of several clips with the same name is taken.
        for (const auto& c : clips)
            if (c.name == name) clip = &c;
    }
    if (!clip) {
        LogLine("Animation on ", gameObject().Path(), ": no clip '", name, "'");
        return;
    }
    playing_ = clip;
    time_ = 0;
    // Shows the first frame at once, without waiting for the next Update.
    Apply(*clip, 0);
}

// The objects keep the values last applied; nothing is set back.
void Animation::Stop() { playing_ = nullptr; }

// Poses the objects at time t without changing the playing clip or its time. An unknown name does
// nothing.
void Animation::Sample(const std::string& name, float t) {
    for (const auto& c : clips)
        if (c.name == name) Apply(c, t);
}

void Animation::Start() {
    // A clip already started through Play goes on instead of being replaced by the automatic one.
    if (!playAutomatically.empty() && !playing_) Play(playAutomatically);
}

void Animation::Update() {
    if (!playing_) return;
    // Taken before playing_ may be cleared below, since the last frame still has to be applied.
    const AnimationClip& clip = *playing_;
    time_ += Time::deltaTime();
    float end = ClipEnd(clip);
    if (time_ >= end) {
        // Keeps the overshoot, so the rhythm holds: with an end of 2, time 4.5 goes on at 0.5. A
        // clip with end 0 finishes even if it loops, as fmod by zero gives no number.
        if (clip.loop && end > 0) {
            time_ = std::fmod(time_, end);
        } else {
            // Finish on the last frame exactly, so a pop-up ends at its full size.
            time_ = end;
            playing_ = nullptr;
        }
    }
    Apply(clip, time_);
}

// Remembers the found object of each track so that the path is not searched every frame. An empty
// path or "." is the object itself.
GameObject* Animation::TargetOf(const AnimationClip& clip, size_t track) {
    const std::string& path = clip.tracks[track].target;
    if (path.empty() || path == ".") return &gameObject();
    // The cache serves one clip at a time; applying another clip empties it.
    if (targetsOf_ != &clip || targets_.size() != clip.tracks.size()) {
        targetsOf_ = &clip;
        targets_.assign(clip.tracks.size(), nullptr);
    }
    Ref<GameObject>& known = targets_[track];
    // Alive is not enough: the object may have been renamed or moved since, and then the path is
    // looked up again.
    if (GameObject* target = known.get(); target && StillAt(*target, gameObject(), path)) return target;
    GameObject* found = gameObject().FindChild(path);
    // A failed search stores null, so the next Apply searches again and finds a child added later.
    known = found;
    return found;
}

// Tracks run in the order of the clip, so of two that write the same property of one object the
// later one wins.
void Animation::Apply(const AnimationClip& clip, float t) {
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        if (track.keys.empty()) continue;
        GameObject* target = TargetOf(clip, i);
        if (!target) continue;  // a clip shared by objects that lack some parts
        AnimationKey k = SampleTrack(track, t);
        const Vec3& v = k.value;
        switch (track.what) {
            case AnimatedProperty::Scale:
                target->SetLocalScale(v);
                break;
            case AnimatedProperty::Position: {
                Vec3 p = target->localPosition();
                // A key with one value moves x and keeps the current y and z; with two values it
                // keeps z.
                target->SetLocalPosition({v.x, k.count > 1 ? v.y : p.y, k.count > 2 ? v.z : p.z});
                break;
            }
            case AnimatedProperty::AnchoredPosition:
                if (RectTransform* rt = RectTransform::Of(*target))
                    rt->anchoredPosition = {v.x, k.count > 1 ? v.y : rt->anchoredPosition.y};
                break;
            case AnimatedProperty::Alpha:
                // UI images and texts, and world sprites (effects that fade out).
                for (UIGraphic* g : target->GetComponents<UIGraphic>()) g->color.a = v.x;
                for (SpriteRenderer* r : target->GetComponents<SpriteRenderer>()) r->color.a = v.x;
                break;
            case AnimatedProperty::Active: {
                // The value is interpolated like the others, so between a key of 0 at time 0 and 1
                // at time 1 the object turns on at 0.5.
                const bool on = v.x >= 0.5f;
                if (target->activeSelf() != on) target->SetActive(on);
                break;
            }
        }
    }
}

}  // namespace ct
