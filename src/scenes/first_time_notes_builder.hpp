#pragma once

namespace kindling {

class LayoutScreenBuilder;
class Scene;
class SceneObject;
class TutorialAI;

// The things a new player is told once: a ground tap speeds the crew up, and what each offer
// button gives the first time it shows. Built over the world (`hintArea`) after the buttons;
// the tap hint and the tutorial's hire hint take turns in the place they share.
void BuildFirstTimeNotes(Scene& scene, LayoutScreenBuilder& b, SceneObject& hintArea, TutorialAI* tutorial);

}  // namespace kindling
