#pragma once

/// The names and tags of the scene objects that code outside the scenes looks for by name: the front
/// ends' built-in player, records, focus pause, menu highlight and replays find them with these, and the
/// scene builders make them under these, so a rename is one line here.
namespace object_names {

// --- the scenes
inline constexpr const char* kTitleScene = "PantallaIni";
inline constexpr const char* kRunScene = "Scene1";
inline constexpr const char* kWorkshopScene = "Taller";

// --- "Scene1"
inline constexpr const char* kCannon = "CanonPro";
inline constexpr const char* kStatsTable = "DataBaseHandler";  // also in "Taller"
inline constexpr const char* kHudCanvas = "Canvas";            // also the workshop's canvas
inline constexpr const char* kPointsLabel = "Puntuacion";
inline constexpr const char* kScrewsLabel = "CoinPunt";
inline constexpr const char* kScrewIcon = "CoinImage";
inline constexpr const char* kHealthBar = "HealthBar";
inline constexpr const char* kHealthBarFill = "HealthBarFill";  // the bar's fill, "<bar>Fill"
inline constexpr const char* kStick = "JoystickArea";
inline constexpr const char* kControlsHint = "PistaControles";
inline constexpr const char* kFireButton = "FireButton";
inline constexpr const char* kReloadShade = "TimeShootButton";
inline constexpr const char* kAmmoLabel = "NumBalas";
inline constexpr const char* kPauseButton = "Pausa";
inline constexpr const char* kCameraButton = "Camara";
inline constexpr const char* kPauseMenu = "Menu";
inline constexpr const char* kContinue = "Continuar";
inline constexpr const char* kRestart = "Comenzar";
inline constexpr const char* kRestartQuestion = "ConfirmarReiniciar";
inline constexpr const char* kKeepRun = "NoReiniciar";
inline constexpr const char* kGameOverMenu = "MenuGameOver";
inline constexpr const char* kRecordLine = "Record";
inline constexpr const char* kWatchRun = "Ver";
inline constexpr const char* kPlay = "Jugar";  // also the title's
inline constexpr const char* kQuit = "Salir";  // also the title's

// --- "PantallaIni"
inline constexpr const char* kTitleMenu = "FirstMenu";
inline constexpr const char* kDailyRun = "CarreraDelDia";
inline constexpr const char* kDailyBests = "MejorDelDia";
inline constexpr const char* kWatchLast = "VerUltima";
inline constexpr const char* kWatchBest = "VerMejor";
inline constexpr const char* kExportBest = "ExportarMejor";
inline constexpr const char* kImportReplay = "Importar";
inline constexpr const char* kSettingsPanel = "PanelAjustes";
inline constexpr const char* kMedalsButton = "Medallas";
inline constexpr const char* kMedalsPanel = "PanelMedallas";
inline constexpr const char* kBoardButton = "Tabla";
inline constexpr const char* kBoardPanel = "PanelTabla";      // the front end's TABLA screen
inline constexpr const char* kSharePanel = "PanelCompartir";  // the question whether to share scores

// --- "Taller"
inline constexpr const char* kBack = "Volver";
inline constexpr const char* kEraseAll = "Borrar";

// --- templates on the track; copies are "<name>(Clone)"
inline constexpr const char* kTurret = "Turret";
inline constexpr const char* kDrill = "Drill";
inline constexpr const char* kPlanes = "PlaneTogether";
inline constexpr const char* kLog = "Tronco";  // the moving log's child, under its own template
inline constexpr const char* kRocket = "Rocket";
inline constexpr const char* kBoss = "Boss";  // the boss's body, under its template
inline constexpr const char* kScrew = "CoinParent";
inline constexpr const char* kAmmo = "Bullets";
inline constexpr const char* kHealth = "Health";
inline constexpr const char* kDoubleShot = "DoubleBullet";

// --- tags
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kEnemyShotTag = "Bullet";
inline constexpr const char* kPickupTag = "Coin";

}  // namespace object_names
