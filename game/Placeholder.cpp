// Removed once the first game sources land.
namespace game {
int placeholder() { return 0; }
} // namespace game
