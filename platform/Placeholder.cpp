// Removed once the first platform sources land.
namespace platform {
int placeholder() { return 0; }
} // namespace platform
