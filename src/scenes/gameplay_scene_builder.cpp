/*
 * Builds the playing scene: camera and ground, the game manager with its lights and particles, the
 * production managers, then the screen and what hangs on its widgets. The order carries the
 * wiring: the game manager must exist before lights, particles and effects are written into it,
 * and the screen must exist before the code that takes its parts or finds them by name. The level
 * is not built here; it is handed on as a GameLevel whose buildInstance callback makes an instance
 * on request. GamePlayLinks leads back from the screen to the world and does nothing where a
 * target is absent.
 */
#include "scenes/gameplay_scene_builder.hpp"

#include <string>

#include "bonus/booster_manager.hpp"
#include "bonus/camera_script.hpp"
#include "bonus/finale_sound_on_show.hpp"
#include "bonus/fire_animation.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "effects/particle_spawn.hpp"
#include "bonus/world_camera_controller.hpp"
#include "bonus/spawn_buring_charater.hpp"
#include "core/analytic_events.hpp"
#include "core/game_level.hpp"
#include "core/game_manager.hpp"
#include "core/ledger.hpp"
#include "core/level_manager.hpp"
#include "core/open_offers.hpp"
#include "core/statistics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "production/employee_group_script.hpp"
#include "production/camera_fit.hpp"
#include "production/employee_manager.hpp"
#include "production/figure_confetti.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "production/hiring_hint_button.hpp"
#include "production/unit_manager.hpp"
#include "scenes/camera_builder.hpp"
#include "scenes/cheat_panel_builder.hpp"
#include "scenes/effects_builder.hpp"
#include "scenes/finale_builder.hpp"
#include "scenes/gameplay_screen_builder.hpp"
#include "scenes/level_instance_builder.hpp"
#include "scenes/reward_list_builder.hpp"
#include "scenes/sound_scene_builder.hpp"
#include "scenes/super_worker_builder.hpp"
#include "scenes/vip_visitor_builder.hpp"
#include "scenes/levels/level_library.hpp"
#include "scenes/worker_template.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_links.hpp"

namespace kindling {
namespace {

// The list counts from zero, so the highest index is 32, which templateAt turns into library
// number 33. Raise this only together with the levels the library can serve.
constexpr int kShippedLevels = 33;
constexpr Color kDayColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr Color kNightColor{0.33f, 0.38f, 0.62f, 1.0f};
constexpr Color kFirelightColor{0.14f, 0.095f, 0.05f, 1.0f};
constexpr Color kGroundColor{0.52f, 0.43f, 0.32f, 1.0f};
constexpr Color kSkyColor{0.62f, 0.80f, 0.93f, 1.0f};
// Sand to the horizon: the widest level seen from its farthest camera still ends in sky.
constexpr float kGroundScale = 200.0f;
// Where workers appear: behind the back of the line, which every level lays out on the right.
constexpr Vec3 kWorkerSpawnPoint{7.5f, 0.0f, 9.0f};

// What the screen reaches of the level: the active figure's closing camera move and the fire
// button's sequence. Lives on a scene object, so it goes with the level.
class GamePlayLinks : public Component, public ScreenLinks {
 public:
  void CameraTransformation() override {
    if (FieldCropsScript* figure = Figure()) figure->CameraTransformation();
  }
  void PreviewNextBtn() override {
    if (FieldCropsScript* figure = Figure()) figure->PreviewNextBtn();
  }
  void UpdateTimeWrapsValues() override {
    if (BoosterManager::instance) BoosterManager::instance->UpdateTimeWrapsValues();
  }
  // Also false when there is no character spawner at all, so a caller need not tell the two cases
  // apart.
  bool HasFireFinale() const override { return SpawnBuringCharater::instance && SpawnBuringCharater::instance->HasFinale(); }
  void StartFireAnimation() override {
    GamePlayGui* screen = GamePlayGui::instance;
    // The links object is made before the screen and its panel, so the sparks are looked up at the
    // call and not stored beforehand.
    FireAnimation* sparks = screen && screen->fireAndSkipPanel ? screen->fireAndSkipPanel->GetComponent<FireAnimation>() : nullptr;
    if (sparks) sparks->StartFunc();
  }
  void SetWorldCameraEnabled(bool enabled) override {
    GameManager* gm = GameManager::Instance;
    // The game manager's field holds the camera object, not the controller, so the component has
    // to be fetched from it.
    WorldCameraController* controller =
        gm && gm->worldCameraController ? gm->worldCameraController->GetComponent<WorldCameraController>() : nullptr;
    if (controller) controller->SetEnabled(enabled);
  }
  void PlayHireParticle() override {
    GameManager* gm = GameManager::Instance;
    ParticleSpawn* spawn = gm && gm->particleSpawnManager ? gm->particleSpawnManager->GetComponent<ParticleSpawn>() : nullptr;
    if (spawn) spawn->PlayCurrentParticle();
  }
  void SpawnFireCharacter() override {
    if (SpawnBuringCharater::instance) SpawnBuringCharater::instance->SpawnObject();
  }
  void LogUpgradePressed(std::string_view placement) override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->Log_Upgrade_pressedEvent(placement);
  }
  void LogLevelEndState(std::string_view placement) override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->Log_level_end_state_getEvent(placement);
  }
  void LogShopOpen() override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->Log_shopOpen_shownEvent();
  }
  void LogLevelAchieved(int level) override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->LogLevel_achievedEvent(level);
  }
  void LogTutorialStarted() override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->Log_Tutorial_Started_getEvent("");
  }
  void LogTutorialCompleted() override {
    if (AnalyticEvents::instance) AnalyticEvents::instance->Log_Tutorial_Completed_getEvent("");
  }

 private:
  // Looked up afresh on each call and never kept, so a figure that has been replaced cannot leave
  // a stale pointer here. Null when there is no field manager, no field or no figure.
  static FieldCropsScript* Figure() {
    FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
    return field ? field->fieldCropsScript : nullptr;
  }
};

// A level's objects with the line's pick-up trigger at the box.
SceneObject& BuildShippedLevel(const LevelTemplate& level, Scene& scene) {
  SceneObject& root = BuildLevelInstance(level, scene);
  const FieldsScript* field = root.GetComponent<FieldsScript>();
  // The trigger goes on the first point of the path. The emptiness check has to come before
  // front(), which is undefined on an empty vector; a level without a path is returned with no
  // trigger.
  if (field && field->fieldPathScript && !field->fieldPathScript->pathTowardsMatchStick.empty()) {
    AddPickUpTrigger(*field->fieldPathScript->pathTowardsMatchStick.front());
  }
  return root;
}

// The level field, the line and the crew with its pooled pop-ups.
void BuildProduction(Scene& scene, GameLevel& levels) {
  SceneObject& footSteps = scene.CreateObject("FootStepParent");
  FieldManager& field = scene.CreateObject("FieldManager").AddComponent<FieldManager>();
  // Only the address is kept, so the level list must outlive the scene. The shipped list does,
  // being a function static.
  field.levelData = &levels;
  field.footStepParent = &footSteps;
  scene.CreateObject("UnitManager").AddComponent<UnitManager>();

  SceneObject& spawnPoint = scene.CreateObject("SpawnPoint");
  spawnPoint.transform.SetLocalPosition(kWorkerSpawnPoint);
  SceneObject& rosterObject = scene.CreateObject("EmployeeManager");
  EmployeeManager& roster = rosterObject.AddComponent<EmployeeManager>();
  EmployeeGroupScript& spawner = rosterObject.AddComponent<EmployeeGroupScript>();
  // The roster and its spawner share one object and are given the same spawn point, so moving that
  // point moves it for both.
  roster.employeeGroupScript = &spawner;
  roster.employee.employees = MakeWorkerTemplate();
  roster.textPopUp = MakeEarningTextTemplate();
  roster.cashShowerParticle = MakeCashShowerTemplate();
  roster.textParent = &scene.CreateObject("TextParent");
  roster.spawnPoint = &spawnPoint;
  spawner.spawnPoint = &spawnPoint;
}

// A short puff of particles; the pools copy it.
ObjectTemplate Puff(const char* name, Color color, float size) {
  // Colour and size are captured by value because the template runs after this function has
  // returned; references to the parameters would dangle by then.
  return ObjectTemplate{name, [color, size](SceneObject& root) {
                          ParticleSystem& particles = root.AddComponent<ParticleSystem>();
                          particles.duration = 0.5f;
                          particles.startLifetime = 0.6f;
                          particles.startSize = size;
                          particles.startColor = color;
                          particles.emissionCount = 12;
                        }};
}

void BuildLights(Scene& scene, GameManager& gm) {
  SceneObject& sun = scene.CreateObject("Directional Light");
  sun.transform.SetLocalRotation(Quat::Euler({50.0f, -30.0f, 0.0f}));
  Light& sunLight = sun.AddComponent<Light>();
  sunLight.kind = LightKind::Directional;
  // The sun starts with the same constant that is stored as the day colour, so going back to
  // dayColor restores the opening look.
  sunLight.color = kDayColor;
  gm.directionLight = &sunLight;
  gm.dayColor = kDayColor;
  gm.nightColor = kNightColor;

  SceneObject& spot = scene.CreateObject("Spot Light");
  spot.transform.SetLocalPosition({0.0f, 12.0f, 0.0f});
  // A pitch of 90 degrees points the spot straight down from 12 units above the origin.
  spot.transform.SetLocalRotation(Quat::Euler({90.0f, 0.0f, 0.0f}));
  Light& spotLight = spot.AddComponent<Light>();
  spotLight.kind = LightKind::Spot;
  // Firelight: at its full intensity it warms the burning picture without bleaching it.
  spotLight.color = kFirelightColor;
  // The light is held back twice, by zero intensity and by the switched-off object. Showing the
  // fire takes both: switching the object on and raising the intensity.
  spotLight.intensity = 0.0f;
  spotLight.range = 30.0f;
  spotLight.spotAngle = 60.0f;
  spot.SwitchOff();
  gm.spotLight = &spotLight;
}

void BuildParticles(Scene& scene, GameManager& gm) {
  // Each kind of puff has its own parent to collect its copies. The puffs are stored as templates,
  // while the confetti below is a real object that waits switched off.
  gm.parentParticle = &scene.CreateObject("parentParticle");
  gm.poofParent = &scene.CreateObject("poofParent");
  gm.pickUpParent = &scene.CreateObject("pickUpParent");
  gm.poofParticle = Puff("poofParticle", {1.0f, 0.85f, 0.4f, 1.0f}, 0.3f);
  gm.playerSpawnPoofParticle = Puff("playerSpawnPoofParticle", {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
  gm.pickUpParticle = Puff("pickUpParticle", {0.9f, 0.75f, 0.5f, 1.0f}, 0.2f);
  // Small bright flakes raining over the whole finished picture.
  SceneObject& complete = scene.CreateObject("completeParticles");
  ParticleSystem& confetti = complete.AddComponent<ParticleSystem>();
  confetti.looping = true;
  confetti.duration = 0.5f;
  confetti.emissionCount = 24;
  // Flakes live 2 s and a cycle lasts 0.5 s, so the flakes of about four cycles overlap instead of
  // coming in separate bursts.
  confetti.startLifetime = 2.0f;
  confetti.startSize = 0.3f;
  confetti.startSpeed = 2.5f;
  confetti.manyColors = true;
  complete.AddComponent<FigureConfetti>();
  complete.AddComponent<FinaleSoundOnShow>().sound = FinaleSound::Confetti;
  // Switched off only after its components are in place; it stays hidden until something switches
  // it on through gm.completeParticles.
  complete.SwitchOff();
  gm.completeParticles = &complete;
}

}  // namespace

// Both statics are made on the first call and last until the program ends. Callers get a reference
// to the one list, so a change made through it reaches every later scene.
GameLevel& ShippedGameLevel() {
  static GameLevel levels = [] {
    // Being static, the library can be used by the templateAt lambda without a capture. Its
    // construction finishes before that of the list, so it is also destroyed after it.
    static LevelLibrary library(std::string(KINDLING_ASSETS_DIR) + "/levels");
    GameLevel list;
    list.buildInstance = &BuildShippedLevel;
    list.templateCount = kShippedLevels;
    // The library counts from one: index 0 fetches level 1. The index must stay below
    // templateCount.
    list.templateAt = [](int index) { return library.Get(index + 1); };
    return list;
  }();
  return levels;
}

void BuildGamePlayScene(Scene& scene, GameLevel& levels) {
  // The world camera sits under a pivot on the picture's middle; level activation gives it the
  // level's pose under that pivot.
  SceneObject& pivot = scene.CreateObject("CameraPivot");
  SceneObject& camera = scene.CreateObject("Main Camera", &pivot);
  camera.tag = Camera::kMainTag;
  // A starting pose aimed at the pivot: 18 up and 14 back give an angle of atan(18 / 14), about 52
  // degrees, which is the pitch set on the next line. Change one and the other has to follow.
  camera.transform.SetLocalPosition({0.0f, 18.0f, -14.0f});
  camera.transform.SetLocalRotation(Quat::Euler({52.0f, 0.0f, 0.0f}));
  camera.AddComponent<Camera>().clearColor = kSkyColor;

  // Sand under every picture, out past the far clip; a plane is 10 x 10.
  SceneObject& ground = scene.CreateObject("Ground");
  // Slightly below zero, so that flat things lying at height zero do not flicker against the
  // ground at the same depth.
  ground.transform.SetLocalPosition({0.0f, -0.02f, 0.0f});
  // With a scale of 200 the 10 x 10 plane covers 2000 x 2000 units. Height keeps a scale of 1
  // because a plane has no thickness.
  ground.transform.SetLocalScale({kGroundScale, 1.0f, kGroundScale});
  ground.AddComponent<MeshRenderer>(MeshKind::Plane, kGroundColor);
  BuildWorldCamera(scene, pivot, camera, ground);

  // The game manager keeps the initial values of its fields as the scene's values.
  SceneObject& managers = scene.CreateObject("GameManager");
  GameManager& gm = managers.AddComponent<GameManager>();
  managers.AddComponent<Ledger>();
  // A factor of one leaves what it multiplies unchanged, where zero would cancel it.
  gm.permanentEarningFactor = 1;
  gm.worldCameraController = &camera;
  BuildLights(scene, gm);
  BuildParticles(scene, gm);
  // Nothing in this function adds TapEffects to the camera directly, so this call has to stay
  // after BuildWorldCamera, which is given the camera to fit out.
  BuildEffects(scene, gm, camera.GetComponent<TapEffects>());

  scene.CreateObject("LevelManager").AddComponent<LevelManager>();
  scene.CreateObject("Statistics").AddComponent<Statistics>();
  scene.CreateObject("OpenOffers").AddComponent<OpenOffers>();
  BuildProduction(scene, levels);
  BuildSuperWorker(scene);

  // The screen stores this pointer in its gui, so the links object has to be made first and live
  // as long as the screen.
  GamePlayLinks& links = scene.CreateObject("ScreenLinks").AddComponent<GamePlayLinks>();
  const GamePlayScreen screen = BuildGamePlayScreen(scene, &links);
  gm.hideAbleUi = screen.hideAbleUi;
  BuildSoundManager(scene, screen.settings);
  BuildCheatPanel(scene, screen.canvas);
  if (screen.gui) BuildFinale(scene, *screen.gui);
  if (screen.gui) BuildVipVisitors(scene, *screen.gui);
  BuildRewardButtonLooks(scene);
  // The hint goes on the hire button's own object; a screen without that button simply goes
  // without the hint.
  if (screen.gui && screen.gui->farmerCountButton) {
    screen.gui->farmerCountButton->Object().AddComponent<HiringHintButton>();
  }
  // The picture fills the room the screen leaves between its top bar (with the picture's name
  // and the corner buttons under it) and its upgrade panel.
  CameraFit& fit = camera.AddComponent<CameraFit>();
  fit.camera = camera.GetComponent<Camera>();
  // These are the node names used by the screen builders. Renaming a node there means renaming it
  // here too, or the lookup no longer finds it.
  fit.topBars = {scene.Find("HudScript", true), scene.Find("pictureProgress", true), scene.Find("settingButton", true),
                 scene.Find("shopButton", true)};
  fit.bottomPanel = scene.Find("upgradePanel", true);
  fit.sideColumn = scene.Find("screenColumn", true);
  // The timed offers and the VIP buttons are still switched off at this point; the fit is given
  // their objects now so it knows them when they appear.
  fit.offers = {scene.Find("superCloud", true),        scene.Find("goldenWater", true),
                scene.Find("speedBoost", true),        scene.Find("vipButton[0]", true),
                scene.Find("vipButton[1]", true),      scene.Find("permanentEarningButton", true)};
  fit.offersLargestScale = PermanentEarningBonus::kOfferScale;  // the grown offer; pulses stay below it
  fit.offersWhileShown = {scene.Find("permanentEarningTimerImage", true)};
  fit.covers = {scene.Find("congratsPanelWindow", true)};
  // Runs after all the other builders of this function, so the buttons they make are already in
  // the scene.
  if (screen.gui) BuildRewardList(scene, *screen.gui);
}

}  // namespace kindling
