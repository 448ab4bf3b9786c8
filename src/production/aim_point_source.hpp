#pragma once

namespace kindling {

class CurveTarget;
class SceneObject;

// What a flying stick asks of the super worker's manager: the next of its aim points, in turn,
// and where aim points set off from. The manager registers itself in Current while it lives.
class AimPointSource {
 public:
  static inline AimPointSource* Current = nullptr;

  virtual CurveTarget* GetCurve() = 0;
  virtual const SceneObject* CurveDefaultPosition() const = 0;

 protected:
  ~AimPointSource() = default;
};

}  // namespace kindling
