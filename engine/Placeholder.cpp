// Removed once the first engine sources land.
namespace engine {
int placeholder() { return 0; }
} // namespace engine
