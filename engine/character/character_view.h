// The mascot on a scene object: poses the shared model with the object's animator ("motionNo" and
// the clip time) and draws it as triangles inside the object's rectangle, lit by an optional light.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/character/model.h"
#include "engine/core/components.h"
#include "engine/ui/drawable.h"

namespace engine {
class Registry;
class Resources;
}  // namespace engine

namespace engine::character {

class CharacterView : public Drawable {
public:
    // How far the shipped mascot's motions reach, in rest-pose heights from the point between
    // its feet: the highest jump tops out at 1.26, the widest pose spreads 0.48 to a side, and a
    // landing dips 0.06 under the ground. The view fits that whole envelope into its rectangle.
    static constexpr float kReachUp = 1.3f;
    static constexpr float kReachSide = 0.5f;
    static constexpr float kReachDown = 0.07f;

    std::shared_ptr<const Model> model;
    // Lit when no light is bound; otherwise lit while the light is on.
    const Light* light = nullptr;

    // The mascot's pose changes this many times a second, whatever the frame rate: a frame
    // between two steps shows the same pose, so the window need not paint it again.
    static constexpr float kPosesPerSecond = 30.0f;

    // The motion and clip time the object's animator holds; motion 1 and time 0 without one.
    int motionNo() const;
    float clipTime() const;
    // The clip time of the pose shown at `clipTime`: the last step of the pose clock at or
    // before it.
    static float PoseTime(float clipTime);
    bool lit() const { return !light || light->IsOn(); }
    // Where the rest pose stands in `rect`: the ground point under the feet and its height.
    struct Placement {
        float cx, groundY, height;
    };
    static Placement Place(const Rect& rect);

    void Draw(const Rect& rect, DisplayList& list) const override;

    // Reads the model at a resource path ("Models/character.json") the first time it is asked
    // for and hands every later caller the same one. Throws std::runtime_error naming the path.
    static std::shared_ptr<const Model> SharedModel(const Resources& resources,
                                                    const std::string& path);

    // Adds the scene key `key`: {"model": "Models/character.json", "light": "<object path>"}.
    // The object needs a rectangle and an animator; "light" names an object with a light.
    static void Register(Registry& registry, const std::string& key = "character");

private:
    // The triangles of the pose last drawn and what they were posed from: a frame that shows
    // the same pose again takes them as they are.
    struct Posed {
        const Model* model = nullptr;
        int motion = 0;
        float time = 0;
        bool lit = false;
        Rect rect;
        std::vector<Triangle2D> triangles;
    };
    mutable Posed last_;
};

}  // namespace engine::character
