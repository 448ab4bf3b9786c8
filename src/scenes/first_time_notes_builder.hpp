#pragma once

namespace kindling {

class LayoutScreenBuilder;
class Scene;
class SceneObject;

// The things a new player is told once: a ground tap speeds the crew up, and what each offer
// button gives the first time it shows. Built over the world (`hintArea`) after the buttons;
// the tap hint stands aside while the hire hint shows.
void BuildFirstTimeNotes(Scene& scene, LayoutScreenBuilder& b, SceneObject& hintArea, SceneObject* hireHint);

}  // namespace kindling
