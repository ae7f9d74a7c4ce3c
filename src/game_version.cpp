// Anchors the game library even before every subsystem has sources of its own.
namespace townheist {
const char* game_version() { return "0.1"; }
}  // namespace townheist
