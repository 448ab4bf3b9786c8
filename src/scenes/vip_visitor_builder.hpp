#pragma once

namespace kindling {

class GamePlayGui;
class Scene;

// The VIP visitor: its two variants on the field (switched off until a level picks one), each
// with its walk, its wave and a tappable body tagged "Vip", and the VipPanel that opens the
// screen's VIP panel, wired to the panel's labels and the screen's VIP buttons.
void BuildVipVisitors(Scene& scene, GamePlayGui& gui);

}  // namespace kindling
