namespace support {
int placeholder() { return 0; }
} // namespace support
