// Removed once the first app sources land.
namespace app {
int placeholder() { return 0; }
} // namespace app
